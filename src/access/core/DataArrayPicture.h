#pragma once
#include "access/core/DataArray.h"
#include <QColor>
#include <QImage>

// How the internal data array is drawn, for the access window's page and for documents alike:
// one cell a byte, dataArrayBytesPerRow to a row, each coloured by what uses it.

constexpr int dataArrayBytesPerRow = 28;

// The colour of a byte in the given state: the one table of these colours.
QColor dataArrayColour(Occupancy::State state);

// The whole array as a picture: a grid of cells `cell` pixels wide, with the first position of
// each row written at its left. For printing, where the page has no tooltips.
QImage dataArrayPicture(const Occupancy& occupancy, int cell = 16);
