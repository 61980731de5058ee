#pragma once
// Scoped Win32 handles: each gives back what it holds when it goes out of
// scope, so no return and no exception leaks one.
#include <windows.h>

#include <utility>

// A handle with its own "none" value and the call that closes it. Moves, never copies.
template <class H, class Traits>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(H handle) : handle_(handle) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::None())) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, Traits::None());
        }
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    H get() const { return handle_; }
    bool IsValid() const { return handle_ != Traits::None(); }
    // Closes now; false when the system refused. The handle is given up either way.
    bool Close() {
        bool closed = !IsValid() || Traits::Close(handle_);
        handle_ = Traits::None();
        return closed;
    }

private:
    H handle_ = Traits::None();
};

struct FileHandleTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle) { return CloseHandle(handle); }
};
struct KernelHandleTraits {
    static HANDLE None() { return nullptr; }
    static bool Close(HANDLE handle) { return CloseHandle(handle); }
};
struct FindHandleTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle) { return FindClose(handle); }
};
struct RegistryKeyTraits {
    static HKEY None() { return nullptr; }
    static bool Close(HKEY key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
template <class T>
struct GdiObjectTraits {
    static T None() { return nullptr; }
    static bool Close(T object) { return DeleteObject(object); }
};
struct MemoryDcTraits {
    static HDC None() { return nullptr; }
    static bool Close(HDC dc) { return DeleteDC(dc); }
};

using ScopedFile = ScopedHandle<HANDLE, FileHandleTraits>;              // CreateFile
using ScopedFind = ScopedHandle<HANDLE, FindHandleTraits>;              // FindFirstFile
using ScopedKernelHandle = ScopedHandle<HANDLE, KernelHandleTraits>;    // OpenProcessToken
using ScopedKey = ScopedHandle<HKEY, RegistryKeyTraits>;                // RegOpenKeyEx
template <class T>
using ScopedGdiObject = ScopedHandle<T, GdiObjectTraits<T>>;            // CreatePen, CreateFont, LoadImage ...
using ScopedMemoryDc = ScopedHandle<HDC, MemoryDcTraits>;               // CreateCompatibleDC

// A window's device context (GetDC), released on scope exit.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// The painting of a window between BeginPaint and EndPaint.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~ScopedPaint() { EndPaint(window_, &paint_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context; the one it replaced goes back on scope exit.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};
