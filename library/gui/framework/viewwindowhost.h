#pragma once

#include "library/gui/framework/component.h"

#include <QObject>

class AbstractViewWindow;

// The node of the bus above which the view windows hang (the application
// component), and the parent of the view managers, which hang the windows
// they open through it.
class ViewWindowHost : public Component
{
    Q_OBJECT

public:
    explicit ViewWindowHost(QObject* parent);
    ~ViewWindowHost() override;

    // Hangs a window on the bus; true when all of its connections were made.
    virtual bool connectViewWindow(const AbstractViewWindow* window) const = 0;
};
