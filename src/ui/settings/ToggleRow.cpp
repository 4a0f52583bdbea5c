/*
 * Binds a switch to a value kept elsewhere: clicks end in set(), which writes and then reads back,
 * so a write that did not take effect flips the switch back.
 */
#include "ui/settings/ToggleRow.h"

#include "ui/kit/controls/PillToggle.h"

#include <QPointer>

ToggleRow::ToggleRow(const QString &title, const QString &desc, std::function<bool()> read,
                     std::function<void(bool)> write, QWidget *parent)
    : SettingRow(title, desc, new PillToggle, {}, parent)
    , read_(std::move(read))
    , write_(std::move(write))
{
    toggle_ = static_cast<PillToggle *>(control());
    toggle_->setOn(read_());
    // The switch has already flipped itself when it reports the click.
    QObject::connect(toggle_, &PillToggle::clicked, this, [this](bool on) { set(on); });
    setOnTap([this] { set(!read_()); });
}

void ToggleRow::set(bool on)
{
    // write_ may delete this row, and sync() would then touch freed members.
    QPointer<ToggleRow> self(this);
    write_(on);
    if (self)
        sync();
}

void ToggleRow::sync()
{
    toggle_->setOn(read_());
}
