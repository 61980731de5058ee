#include "ui/CarChoice.h"

#include <algorithm>

#include "database/CarDatabase.h"
#include "ui/Layout.h"
#include "ui/ListControls.h"

namespace {

// The car's entry in the drop-down: its name, and its author when there is one.
std::string ChoiceText(const CarEntry& car) {
    std::size_t first = car.Author.find_first_not_of(' ');
    return first == std::string::npos ? car.Name : car.Name + " (" + car.Author + ")";
}

// The open list shows every entry whole: it is as wide as the longest, with
// room for its scroll bar, and never narrower than the box.
void WidenDroppedListToLongestEntry(HWND box, HFONT font) {
    int widest = 0;
    auto count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        std::string text(static_cast<std::size_t>(SendMessageA(box, CB_GETLBTEXTLEN, entry, 0)) + 1, '\0');
        text.resize(static_cast<std::size_t>(
            SendMessageA(box, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text.data()))));
        widest = std::max(widest, static_cast<int>(TextExtent(box, font, text).cx));
    }
    RECT place;
    GetWindowRect(box, &place);
    int margins = GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE);
    SendMessageA(box, CB_SETDROPPEDWIDTH, std::max(widest + margins, static_cast<int>(place.right - place.left)), 0);
}

}  // namespace

void FillCarChoiceBox(HWND box, HFONT font, const std::string& base, int heldCar) {
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    for (int k = 1; k <= gCars.Count(); ++k) {
        if (gCars(k).Base != base) continue;
        AddComboEntry(box, ChoiceText(gCars(k)), k);
    }
    // The entry of the car the placeholder holds; none when no entry carries it.
    auto count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry)
        if (SendMessageA(box, CB_GETITEMDATA, entry, 0) == heldCar) SendMessageA(box, CB_SETCURSEL, entry, 0);
    WidenDroppedListToLongestEntry(box, font);
}
