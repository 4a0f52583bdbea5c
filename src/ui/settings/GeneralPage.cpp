/*
 * Shows the general settings as controls and keeps them in step with the application model in both
 * directions. A choice by the user goes through a small change function to
 * AppModel::updateSettings(), and the model's changed signal leads to sync(), which reads the
 * settings back into the controls. The page keeps no settings of its own, and it can outlive the
 * model, because each access goes through a QPointer.
 */
#include "ui/settings/GeneralPage.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/SegmentedPills.h"
#include "ui/settings/LanguagePicker.h"
#include "ui/settings/PageTitle.h"
#include "ui/settings/SettingRow.h"
#include "ui/settings/SettingsPages.h"
#include "ui/settings/ToggleRow.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GeneralPage::GeneralPage(AppModel *model, QWidget *parent)
    : QWidget(parent)
    , model_(model)
{
    using namespace SettingsPages;
    // Without a model the controls start from the default settings, and later choices are dropped
    // by update.
    const AppSettings settings = model_ ? model_->settings() : AppSettings();
    const QPointer<AppModel> guarded = model_;
    // Each change function touches one field of the settings it is handed, so a click here does
    // not write back older values of the other fields.
    const auto update = [guarded](AppModel::SettingsChange change) {
        if (guarded)
            guarded->updateSettings(change);
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageTitle(Loc::t(u"set.general_title"_s), Loc::t(u"set.general_sub"_s), this));

    language_ = new LanguagePicker(model_);
    column->addWidget(new SettingRow(Loc::t(u"set.language"_s), Loc::t(u"set.language_desc"_s), language_, {}, this));

    // The options, the index of a value and the value of an index come from three separate
    // SettingsPages functions, which must agree on the order; the same holds for the send and poll
    // rows.
    appearance_ = new SegmentedPills(appearanceOptions(), appearanceIndex(settings.appearance));
    QObject::connect(appearance_, &SegmentedPills::selectionChanged, this, [update](int index) {
        update([index](AppSettings &s) { s.appearance = appearanceValue(index); });
    });
    column->addWidget(new SettingRow(Loc::t(u"set.appearance"_s), Loc::t(u"set.appearance_desc"_s), appearance_, {}, this));

    send_ = new SegmentedPills(sendOptions(), sendIndex(settings.enterSends));
    QObject::connect(send_, &SegmentedPills::selectionChanged, this, [update](int index) {
        update([index](AppSettings &s) { s.enterSends = enterSendsFor(index); });
    });
    column->addWidget(new SettingRow(Loc::t(u"set.send"_s), Loc::t(u"set.send_desc"_s), send_, {}, this));

    poll_ = new SegmentedPills(pollOptions(), pollIndex(settings.backgroundPollSeconds));
    QObject::connect(poll_, &SegmentedPills::selectionChanged, this, [update](int index) {
        update([index](AppSettings &s) { s.backgroundPollSeconds = pollSeconds(index); });
    });
    column->addWidget(new SettingRow(Loc::t(u"set.poll"_s), Loc::t(u"set.poll_desc"_s), poll_, {}, this));

    auto *autostart = new ToggleRow(
        Loc::t(u"set.autostart"_s), Loc::t(u"set.autostart_desc"_s),
        [guarded] { return guarded ? guarded->settings().startAtLogin : false; },
        [guarded](bool on) {
            if (!guarded)
                return;
            // The shell first, then the setting, stored as chosen even when
            // the registration failed (the shell reports that itself).
            if (TessaroHost *host = guarded->host())
                host->setStartAtLogin(on);
            // Tested a second time because the call into the host may run other code, and the
            // model may be gone when it returns.
            if (guarded)
                guarded->updateSettings([on](AppSettings &s) { s.startAtLogin = on; });
        },
        this);
    // The list holds this row as well as those from the loop below, so sync() refreshes them all
    // alike.
    toggles_.append(autostart);
    column->addWidget(autostart);

    for (const ToggleField &toggle : generalToggles()) {
        // A pointer to a bool member of AppSettings. It is copied because the two lambdas live as
        // long as the row, well beyond this loop; with it, one pair of lambdas serves every entry.
        const auto field = toggle.field;
        auto *row = new ToggleRow(
            Loc::t(toggle.titleKey), Loc::t(toggle.descKey),
            [guarded, field] { return guarded ? guarded->settings().*field : false; },
            [update, field](bool on) { update([field, on](AppSettings &s) { s.*field = on; }); }, this);
        toggles_.append(row);
        column->addWidget(row);
    }

    // Connected last, when all controls exist, since sync() uses them without null checks.
    if (model_)
        QObject::connect(model_, &AppModel::changed, this, &GeneralPage::sync);
}

void GeneralPage::sync()
{
    if (!model_)
        return;
    using namespace SettingsPages;
    const AppSettings &settings = model_->settings();
    // The picker was given the model itself, so no value is passed to it here.
    language_->update();
    appearance_->setSelection(appearanceIndex(settings.appearance));
    send_->setSelection(sendIndex(settings.enterSends));
    poll_->setSelection(pollIndex(settings.backgroundPollSeconds));
    // The rows fetch their own state through the getter they were built with, so a new toggle
    // needs no line here.
    for (ToggleRow *row : std::as_const(toggles_))
        row->sync();
}
