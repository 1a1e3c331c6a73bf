#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

class QImage;

// The PNG files of the model pictures: 8-bit RGB, the text chunks in the given order before the
// picture data, the fastest zlib level and the one "sub" row filter. Large models spend most of
// their export time here.

// The picture as PNG; false when it cannot be encoded. The bytes are libpng's for the same
// settings (kfgEncodePngLibpng), made without its row-by-row conversions.
bool kfgEncodePng(const QImage& pImage, const std::vector<std::pair<const char*, QByteArray>>& pTexts,
                  QByteArray& pPng);
// The same through libpng itself: the pictures too small for the direct path, and the check.
bool kfgEncodePngLibpng(const QImage& pImage, const std::vector<std::pair<const char*, QByteArray>>& pTexts,
                        QByteArray& pPng);
