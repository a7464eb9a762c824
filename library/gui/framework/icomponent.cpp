/*
 * Defines the bus interface's virtual destructor outside the header.
 */
#include "library/gui/framework/icomponent.h"

IComponent::~IComponent() = default;
