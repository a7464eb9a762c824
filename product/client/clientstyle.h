#pragma once

#include <QIcon>
#include <QProxyStyle>

class QStyleOption;
class QWidget;

// The client's style: Fusion, whose standard icons (a bar's extension arrow,
// a message box's sign...) are made when they are first drawn. Making one
// reads an image whose format is left to detection, which loads every image
// plugin of the system, and every tool bar and menu bar asks for its
// extension arrow when it is built, though the arrow shows only on a bar too
// short for its actions.
class ClientStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ClientStyle();

    QIcon standardIcon(StandardPixmap standardIcon,
                       const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
