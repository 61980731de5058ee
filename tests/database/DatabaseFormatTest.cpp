/*
 * Tests the text form of the three database files. The writers produce exact CRLF bytes, and the
 * parsers read them back into one-based tables. ParsePlaceholders takes the list text and the
 * assignment text, each with the file name used in messages, plus the car count, so it can reject
 * assignments beyond the car list. Malformed input raises a DatabaseError whose message names the
 * quoted file, the fault and the -config remedy.
 */
#include <gtest/gtest.h>

#include <string>

#include "database/DatabaseFormat.h"

namespace {

// There are three four-line records of name, author, base folder and data folder. The third has an
// empty author and the store folder car01234.
const char kCars[] =
    "BMW Z8\r\nEA\r\nz8\r\nblank\r\n"
    "Ferrari F50\r\nEA\r\nf50\r\nblank\r\n"
    "Z8 Roadster\r\n\r\nz8\r\ncar01234\r\n";

TEST(DatabaseTextTest, FilesAreWrittenByteForByte) {
    // The count line carries a space on each side of the number, and the list ends with an empty
    // line. The assignment file has one "folder=car" line per placeholder, in table order.
    EXPECT_EQ(PlaceholderListText({"z8", "f50"}), "phcount= 2 \r\nph1=z8\r\nph2=f50\r\n\r\n");
    EXPECT_EQ(CarRecordText({"Z8 Roadster", "", "z8", "car01234"}), "Z8 Roadster\r\n\r\nz8\r\ncar01234\r\n");
    OneBasedTable<PlaceholderEntry> placeholders;
    placeholders.Add({"z8", 3});
    placeholders.Add({"f50", 2});
    EXPECT_EQ(AssignmentFileText(placeholders), "z8=3\r\nf50=2\r\n");
}

TEST(DatabaseTextTest, WrittenFilesReadBack) {
    OneBasedTable<PlaceholderEntry> placeholders;
    placeholders.Add({"z8", 3});
    placeholders.Add({"f50", 2});
    // The second argument is only the file name for messages.
    OneBasedTable<CarEntry> cars = ParseCarList(kCars, "car");
    ASSERT_EQ(cars.Count(), 3);
    EXPECT_EQ(cars(3).Name, "Z8 Roadster");
    EXPECT_EQ(cars(3).Author, "");
    EXPECT_EQ(cars(3).Base, "z8");
    EXPECT_EQ(cars(3).DataFolder, "car01234");
    // Text from the writers parses back to the same table. A car count of 3 admits "z8=3".
    EXPECT_EQ(ParsePlaceholders(PlaceholderListText({"z8", "f50"}), "base", AssignmentFileText(placeholders), "assoc",
                                cars.Count()),
              placeholders);
}

TEST(DatabaseTextTest, CommentsOtherOrdersAndBlanksAreRead) {
    // Comment lines start with "'" or "//". ph lines may come before phcount, and leading spaces
    // are allowed. "phcount=2.9" yields two placeholders.
    const char list[] = "' written by hand\r\nph2=f50\r\n// z8 first\r\n  phcount=2.9\r\nph1=z8\r\n";
    // The commented "z8=1" lines are ignored, so z8 is not a duplicate. " 3 " is trimmed to 3.
    const char assignment[] = "f50=1\r\n'z8=1\r\n//z8=1\r\nz8= 3 \r\n";
    OneBasedTable<PlaceholderEntry> expected;
    // Placeholder order follows the ph numbers: z8, as ph1, comes first even though f50 is
    // assigned first.
    expected.Add({"z8", 3});
    expected.Add({"f50", 1});
    EXPECT_EQ(ParsePlaceholders(list, "base", assignment, "assoc", 3), expected);
}

struct DamagedCase {
    const char* list;
    const char* assignment;
    const char* cars;
    const char* file;     // the file the message names
    const char* problem;  // what it says is wrong
};

class DamagedDatabaseTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedDatabaseTest, NamesTheFileAndTheFault) {
    const DamagedCase& c = GetParam();
    try {
        // The car list is parsed first, and its count then bounds the assignments. A damaged car
        // file is therefore reported before the other two are read.
        OneBasedTable<CarEntry> cars = ParseCarList(c.cars, "C:\\v\\vantrell.car.cfg");
        ParsePlaceholders(c.list, "C:\\v\\vantrell.base.cfg", c.assignment, "C:\\v\\vantrell.assoc.cfg",
                          cars.Count());
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find(std::string("\"C:\\v\\") + c.file + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_NE(message.find("Starting Vantrell with -config rebuilds the car database"), std::string::npos);
    }
}

// These are the good list and assignment, used when a case damages another file.
constexpr char kList[] = "phcount= 2 \r\nph1=z8\r\nph2=f50\r\n\r\n";
constexpr char kAssignment[] = "z8=3\r\nf50=2\r\n";
// Cars whose name or author no window of the program takes whole: a 30 MB
// author would keep the main window busy for minutes.
const std::string kLongName = "BMW Z8\r\nEA\r\nz8\r\nblank\r\nFerrari F50\r\nEA\r\nf50\r\nblank\r\n" +
                              std::string(256, 'N') + "\r\n\r\nz8\r\ncar01234\r\n";
const std::string kLongAuthor = "BMW Z8\r\nEA\r\nz8\r\nblank\r\nFerrari F50\r\nEA\r\nf50\r\nblank\r\nZ8\r\n" +
                                std::string(30000000, 'A') + "\r\nz8\r\ncar01234\r\n";

// Faults covered: a count that is missing, non-numeric, negative, too large or zero; a missing ph
// line; folder names that climb paths; unassigned, duplicate, empty, non-numeric, fractional or
// out-of-range assignments, where 70000 counts as no number; duplicates that differ only in case;
// car files that are not whole records or are empty; overlong fields; and unusable data folder
// names. A repeated assignment counts as a duplicate even when its value is the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDatabaseTest,
    testing::Values(
        DamagedCase{"ph1=z8\r\n", kAssignment, kCars, "vantrell.base.cfg", "no usable \"phcount\""},
        DamagedCase{"phcount=two\r\n", kAssignment, kCars, "vantrell.base.cfg", "no usable \"phcount\""},
        DamagedCase{"phcount=-1\r\n", kAssignment, kCars, "vantrell.base.cfg", "no usable \"phcount\""},
        DamagedCase{"phcount=99999\r\n", kAssignment, kCars, "vantrell.base.cfg", "no usable \"phcount\""},
        DamagedCase{"phcount= 0 \r\n\r\n", "", kCars, "vantrell.base.cfg", "no placeholders"},
        DamagedCase{"phcount=3\r\nph1=z8\r\nph2=f50\r\n", kAssignment, kCars, "vantrell.base.cfg",
                    "\"ph3\" is missing"},
        DamagedCase{"phcount=1\r\nph1=..\\..\\windows\r\n", "..\\..\\windows=1\r\n", kCars, "vantrell.base.cfg",
                    "no folder name"},
        DamagedCase{kList, "z8=3\r\n", kCars, "vantrell.assoc.cfg", "\"f50\" has no car assigned"},
        DamagedCase{kList, "z8=3\r\nf50=2\r\nz8=1\r\n", kCars, "vantrell.assoc.cfg", "\"z8\" is listed twice"},
        DamagedCase{kList, "z8=3\r\nf50=2\r\nz8=3\r\n", kCars, "vantrell.assoc.cfg", "\"z8\" is listed twice"},
        DamagedCase{"phcount=2\r\nph1=z8\r\nph2=Z8\r\n", "z8=3\r\nZ8=2\r\n", kCars, "vantrell.base.cfg",
                    "\"Z8\" is listed twice"},
        DamagedCase{kList, "z8=3\r\nf50=\r\n", kCars, "vantrell.assoc.cfg", "\"f50\" has no car assigned"},
        DamagedCase{kList, "z8=3\r\nf50=two\r\n", kCars, "vantrell.assoc.cfg", "\"f50\" is no number"},
        DamagedCase{kList, "z8=3\r\nf50=2.5\r\n", kCars, "vantrell.assoc.cfg", "\"f50\" is no number"},
        DamagedCase{kList, "z8=4\r\nf50=2\r\n", kCars, "vantrell.assoc.cfg",
                    "holds car 4, but the car list has only 3"},
        DamagedCase{kList, "z8=0\r\nf50=2\r\n", kCars, "vantrell.assoc.cfg", "holds car 0"},
        DamagedCase{kList, "z8=70000\r\nf50=2\r\n", kCars, "vantrell.assoc.cfg", "is no number"},
        DamagedCase{kList, kAssignment, "BMW Z8\r\nEA\r\nz8\r\nblank\r\n\r\n", "vantrell.car.cfg",
                    "5 lines, which is not a whole number"},
        DamagedCase{kList, kAssignment, "BMW Z8\r\nEA\r\nz8", "vantrell.car.cfg", "3 lines"},
        DamagedCase{kList, kAssignment, "", "vantrell.car.cfg", "no cars"},
        DamagedCase{kList, kAssignment, kLongName.c_str(), "vantrell.car.cfg",
                    "car 3 cannot be kept: its name is 256 characters long, and Vantrell takes at most 255"},
        DamagedCase{kList, kAssignment, kLongAuthor.c_str(), "vantrell.car.cfg",
                    "car 3 cannot be kept: its author is 30000000 characters long"},
        DamagedCase{kList, kAssignment, "BMW Z8\r\nEA\r\nz8\r\n..\r\n", "vantrell.car.cfg",
                    "car 1 has the data folder \"..\""},
        // Names Windows trims or reads as devices alias other folders, as in archives.
        DamagedCase{"phcount=1\r\nph1=f50.\r\n", "f50.=1\r\n", kCars, "vantrell.base.cfg", "\"f50.\", which is no"},
        DamagedCase{"phcount=1\r\nph1=...\r\n", "...=1\r\n", kCars, "vantrell.base.cfg", "\"...\", which is no"},
        DamagedCase{"phcount=1\r\nph1=NUL\r\n", "NUL=1\r\n", kCars, "vantrell.base.cfg", "\"NUL\", which is no"},
        DamagedCase{kList, kAssignment, "BMW Z8\r\nEA\r\nz8\r\ncom1\r\n", "vantrell.car.cfg",
                    "car 1 has the data folder \"com1\""},
        DamagedCase{kList, kAssignment, "BMW Z8\r\nEA\r\nz8\r\n \r\n", "vantrell.car.cfg",
                    "car 1 has the data folder \" \""},
        DamagedCase{kList, kAssignment, "BMW Z8\r\nEA\r\nz8\r\ncar01.\r\n", "vantrell.car.cfg",
                    "car 1 has the data folder \"car01.\""}));

}  // namespace
