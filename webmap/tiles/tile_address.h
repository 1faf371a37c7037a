// The address of one map tile as the map pages ask the program for it, on the program's own
// scheme: "gtstile://<layer>/<z>/<x>/<y>", the layer a word that stands for the tile server's
// address or for a local tile set (TileLayerWord). The page never names a file or a server: the
// program alone decides what a layer's tile is. Another address or set is another word, so
// that the engine never takes a picture it kept of one for the other.
#pragma once

#include <string>
#include <string_view>

constexpr char kTileScheme[] = "gtstile";
// The closest zoom level a tile is asked for; 2^z tiles across still fit an int.
constexpr int kMaxTileZoom = 24;

struct TileAddress {
    std::string layer;
    int z = 0;
    int x = 0;
    int y = 0;
};

// Reads an address of the scheme: the layer a word of lower-case letters and digits, z, x and y
// plain decimal numbers of a tile that exists at that zoom level (x and y below 2^z). False for
// anything else.
bool TileAddress_Parse(std::string_view url, TileAddress& address);
// The word of a layer: the letter of its kind ('o' the online tiles, 't' a local set) and 16
// hexadecimal digits of a hash of what it stands for (the tile address, the set's path).
std::string TileLayerWord(char kind, std::string_view what);
// The address pattern of a layer that a map library fills in: "gtstile://<layer>/{z}/{x}/{y}".
std::string TileAddress_Pattern(const std::string& layer);
// The tile server's address of the tile: the pattern (MapTileUrl) with {z}, {x} and {y} filled
// in, {s} one of the subdomains a, b and c (the same one for a tile each time, as map libraries
// choose it) and {r} nothing.
std::string TileAddress_OnlineUrl(std::string_view pattern, const TileAddress& tile);
