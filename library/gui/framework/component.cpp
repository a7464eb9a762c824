/*
 * Defines a bus node whose receive slots ignore their arguments.
 */
#include "library/gui/framework/component.h"

Component::Component(QObject* parent)
    : QObject(parent)
{}

Component::~Component() = default;

QUENLARK_BUS_IGNORING_RECEIVE_SLOTS(Component)
