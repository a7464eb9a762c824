/*
 * Defines the constructor, which leaves the object without a parent.
 */
#include "library/gui/framework/linguist.h"

Linguist::Linguist()
    : QObject(nullptr)
{}
