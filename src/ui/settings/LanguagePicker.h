#pragma once

#include "ui/kit/controls/PaintedButton.h"

#include <QPointer>

#include "model/AppModel.h"
class QMenu;

// The language control of the general page: a capsule with the chosen
// language's name (or the system entry's text) and a chevron. A click opens
// a menu of the system entry, a separator and the eleven languages by native
// name, the chosen one with a check mark; choosing one stores its code (the
// system entry stores ""). The menu pops up without a nested event loop.
class LanguagePicker : public PaintedButton {
    Q_OBJECT

public:
    explicit LanguagePicker(AppModel *model, QWidget *parent = nullptr);

    QString labelText() const;
    // The menu as last opened (built afresh at every opening); null before.
    QMenu *menu() const { return menu_; }
    // Fills the menu from the current settings (without showing it).
    void buildMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintContent(QPainter &painter, const ButtonState &state) override;

private:
    void openMenu();

    QPointer<AppModel> model_;
    QMenu *menu_ = nullptr;
};
