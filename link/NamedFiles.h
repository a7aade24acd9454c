#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Which bouquet files a receiver's set names: a read is whole only when each
// of them came (or the receiver says it has no such file).

// The TV and radio list files of a set read in `version`, in that order:
// "userbouquets.tv.epl" and "userbouquets.radio.epl" for Enigma 1,
// "bouquets.tv" and "bouquets.radio" otherwise.
std::vector<std::string> BouquetListFileNames(std::int32_t version);

// The bouquet files a list names, as file names in the settings folder
// (Enigma 1 lists give full paths: their last part), in list order, found
// the way the load reads the list but spelt as written.
std::vector<std::string> FilesNamedByList(std::string_view listText, std::int32_t version);

// The bouquet files a bouquet file takes in with "FROM BOUQUET" lines (a
// sub-bouquet), plain file names only, in file order.
std::vector<std::string> SubBouquetsNamedIn(std::string_view bouquetText);
