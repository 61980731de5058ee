# GoogleTest from Debian's source, built with the same compilers as the program.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# vantrell_add_test(NAME name [PORTABLE] SOURCES files...)
# Windows tests link the whole program (and its resources) and run under Wine;
# PORTABLE tests use only the windows-free code and run natively too.
function(vantrell_add_test)
    cmake_parse_arguments(T "PORTABLE" "NAME" "SOURCES" ${ARGN})
    if(NOT WIN32 AND NOT T_PORTABLE)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(WIN32)
        vantrell_add_resources(${T_NAME})
        target_link_libraries(${T_NAME} PRIVATE vantrell_core vantrell_testsupport gmock gtest)
    else()
        target_link_libraries(${T_NAME} PRIVATE vantrell_portable gmock gtest gtest_main)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "VANTRELL_FIXTURES=${CMAKE_BINARY_DIR}/fixtures;VANTRELL_SOURCE=${PROJECT_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()

if(WIN32)
    # Fake host, temporary trees and the test main shared by every Windows test.
    file(GLOB support_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
    add_library(vantrell_testsupport STATIC ${support_sources})
    target_include_directories(vantrell_testsupport PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(vantrell_testsupport PUBLIC vantrell_core gmock gtest)
endif()

if(EXISTS ${PROJECT_SOURCE_DIR}/tests/fixtures/make-fixtures)
    # ZIP fixtures come from real archivers, made afresh by the script.
    add_custom_target(fixtures ALL
        COMMAND ${PROJECT_SOURCE_DIR}/tests/fixtures/make-fixtures ${CMAKE_BINARY_DIR}/fixtures
        COMMENT "Making test archives")
endif()

if(WIN32)
    # The add-on car packages the tests read and install, made by Info-ZIP zip.
    add_custom_target(addon_packages ALL
        COMMAND ${PROJECT_SOURCE_DIR}/tests/fixtures/make-packages ${CMAKE_BINARY_DIR}/fixtures/addon
        COMMENT "Making add-on car packages")
    if(TARGET fixtures)
        # That target makes the fixtures folder afresh, so it goes first.
        add_dependencies(addon_packages fixtures)
    endif()
endif()
