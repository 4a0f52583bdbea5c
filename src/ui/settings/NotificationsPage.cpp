/*
 * Builds the page once from top to bottom and wires its settings controls both ways: a change in a
 * control writes one field through the model, and the model's changed signal runs sync(), which
 * brings the controls back in line with the stored values. The handlers hold a guarded pointer, so
 * they do nothing once the model is gone.
 */
#include "ui/settings/NotificationsPage.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/controls/SegmentedPills.h"
#include "ui/kit/theme/Theme.h"
#include "ui/settings/PageTitle.h"
#include "ui/settings/SettingRow.h"
#include "ui/settings/SettingsPages.h"
#include "ui/settings/ToggleRow.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NotificationsPage::NotificationsPage(AppModel *model, QWidget *parent)
    : QWidget(parent)
    , model_(model)
{
    using namespace SettingsPages;
    // Without a model the page still builds, showing the default settings.
    const AppSettings settings = model_ ? model_->settings() : AppSettings();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageTitle(Loc::t(u"set.notif_title"_s), Loc::t(u"set.notif_sub"_s), this));

    const QPointer<AppModel> guarded = model_;
    // Created without a parent; the row's layout makes it a child of the row.
    style_ = new SegmentedPills(styleOptions(), styleIndex(settings));
    QObject::connect(style_, &SegmentedPills::selectionChanged, this, [guarded](int index) {
        if (guarded)
            guarded->updateSettings([index](AppSettings &s) { s.notifyStyle = index; });
    });
    column->addWidget(new SettingRow(Loc::t(u"set.style"_s), Loc::t(u"set.style_desc"_s), style_, {}, this));

    duration_ = new SegmentedPills(durationOptions(), durationIndex(settings.bubbleSeconds));
    QObject::connect(duration_, &SegmentedPills::selectionChanged, this, [guarded](int index) {
        // The setting holds seconds, so the pill's index is converted before it is stored; the
        // style above stores the index itself.
        if (guarded)
            guarded->updateSettings([index](AppSettings &s) { s.bubbleSeconds = durationSeconds(index); });
    });
    column->addWidget(new SettingRow(Loc::t(u"set.duration"_s), Loc::t(u"set.duration_desc"_s), duration_, {}, this));

    for (const ToggleField &toggle : notificationToggles()) {
        // Copied because the row's two callbacks outlive the temporary list that the loop
        // reference points into.
        const auto field = toggle.field;
        auto *row = new ToggleRow(
            Loc::t(toggle.titleKey), Loc::t(toggle.descKey),
            [guarded, field] { return guarded ? guarded->settings().*field : false; },
            [guarded, field](bool on) {
                if (guarded)
                    guarded->updateSettings([field, on](AppSettings &s) { s.*field = on; });
            },
            this);
        toggles_.append(row);
        column->addWidget(row);
    }

    column->addSpacing(16);
    test_ = new PillButton(Loc::t(u"set.test"_s), u"text.bubble"_s,
                           PillButton::Style{false, Theme::canvas(), std::nullopt, 36}, this);
    QObject::connect(test_, &PillButton::clicked, this, [guarded] {
        if (guarded) {
            // The host may be null, in which case the click has no effect.
            if (TessaroHost *host = guarded->host())
                host->sendTestNotification();
        }
    });
    column->addWidget(test_, 0, Qt::AlignLeft);

    // Connected last, since sync() uses the pills without checking them for null.
    if (model_)
        QObject::connect(model_, &AppModel::changed, this, &NotificationsPage::sync);
}

void NotificationsPage::sync()
{
    if (!model_)
        return;
    const AppSettings &settings = model_->settings();
    style_->setSelection(SettingsPages::styleIndex(settings));
    duration_->setSelection(SettingsPages::durationIndex(settings.bubbleSeconds));
    // Each row reads its own value again through the getter it was given above.
    for (ToggleRow *row : std::as_const(toggles_))
        row->sync();
}
