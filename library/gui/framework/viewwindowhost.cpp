/*
 * Hands the parent to Component and leaves connecting windows to subclasses.
 */
#include "library/gui/framework/viewwindowhost.h"

ViewWindowHost::ViewWindowHost(QObject* parent)
    : Component(parent)
{}

ViewWindowHost::~ViewWindowHost() = default;
