#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/assetpack/Paint.h"
#include "tools/assetpack/Pen.h"

namespace assetpack {

// One drawing being made: its pen, its arguments after the drawing's name, and the manifest's look.
struct ArtCall {
    Pen& pen;
    std::vector<std::string> args;
    const Paint& paint;

    const std::string& word(std::size_t i) const;
    int number(std::size_t i, int fallback = 0) const;
};

using ArtFunction = void (*)(ArtCall&);
using ArtTable = std::map<std::string, ArtFunction>;

void addSceneryArt(ArtTable& table);
void addInterfaceArt(ArtTable& table);
void addMaterialArt(ArtTable& table);
void addAvatarArt(ArtTable& table);

Rgb rgb(unsigned hex);
// The dark line every drawing is outlined with, from its own colour.
inline Rgb inkOf(Rgb colour) { return darker(colour, 0.55); }
inline constexpr double LINE = 1.4;

// Shared by the houses on the road and the small ones on the dress-up titles: the house of a level, its foot
// at ground y, scaled by k around x centre.
void drawHouse(Pen& pen, int level, double cx, double ground, double k);
// Digits drawn as rounded strokes (no font), height h, their left edge at x; returns the width used.
double drawDigits(Pen& pen, const std::string& digits, double x, double y, double h, Rgb colour);
// The look of back-wall and floor material n: its main colour, used by the van body too.
Rgb materialColour(int n);
void drawMaterial(Pen& pen, int n, bool floor, double period, const std::vector<Point>* outline);
// The mood faces: features only, drawn over a head whose face spans the given box.
void drawFace(Pen& pen, const std::string& mood, int frame, double x, double y, double w, double h);
// A small van seen from the side, its body in the given colour.
void drawVan(Pen& pen, double x, double y, double w, double h, Rgb body, bool wheels);
// The calendar's camper: the van in back-wall material n's colour, its living box papered with that material.
void drawCamper(Pen& pen, double x, double y, double w, double h, int material, bool wheels);
void drawVanWheels(Pen& pen, double x, double y, double w, double h);
// The wheels' centres across the van, in hundredths of its width.
inline constexpr double VAN_REAR_WHEEL = 21, VAN_FRONT_WHEEL = 91;
// The calendar van's height over its width (its 100 x 48 body): a flatter van reads as a car.
inline constexpr double CAMPER_ASPECT = 0.48;
// A new player's back wall, so the start screen's van is the one the calendar shows first.
inline constexpr int NEW_PLAYER_WALL = 24;

}  // namespace assetpack
