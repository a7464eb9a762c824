#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Bodies as a hostile sender writes them: every element the toolkit shows,
// repeated, nested, with many and long attributes, styles and pictures, each
// family of shapes filled up to a size. Every body carries numbered words
// ("w0", "w1", ...) in the order they must show, each parted from the next.
namespace bodygenerator {

struct GeneratedBody
{
    QString family;
    QString html;
    // The words in the order they show.
    QStringList words;
};

// One body of every shape family, each about `bytes` long.
std::vector<GeneratedBody> GeneratedBodies(int bytes);
// How many shape families there are, the name of one of them, and its body.
int GeneratedFamilyCount();
QString GeneratedFamilyName(int family);
GeneratedBody GeneratedBodyOf(int family, int bytes);

}  // namespace bodygenerator
