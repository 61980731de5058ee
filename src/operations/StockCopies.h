#pragma once
// The kept copy of the stock cars ("stockcars" beside the car store): every
// rebuild takes a placeholder's stock files from it, so the game CD is needed
// only while a placeholder has no copy yet. Each copy is made whole under
// another name and flushed before it is named, so a kill or power cut leaves a
// placeholder's copy whole or absent, never part of one.
#include <functional>
#include <string>
#include <vector>

// Where a stock car folder's files are copied from: the CD's folder or the game's.
using StockSource = std::function<std::string(const std::string& folder)>;

// Makes the whole kept copy at once, from the listed stock car folders, when
// there is none yet: built as "stockcars.vantrell-new" and then renamed.
void MakeKeptCopy(const StockSource& source, const std::vector<std::string>& folders);

// Gives every placeholder without a copy one from the CD, which it asks for
// (EnsureGameCd) only then; first puts back or clears what a copy cut short
// left. Failures come out as exceptions naming the path.
void KeepStockCopies();

// The placeholder's kept copy, made from the CD first when it has none.
std::string StockFilesOf(const std::string& placeholder);

// Replaces the placeholder's kept copy with the CD's files; the caller has found the CD.
void RefreshKeptCopy(const std::string& placeholder);
