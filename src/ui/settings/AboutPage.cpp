/*
 * Builds the about page once, in its constructor, as a column of caption and value rows followed
 * by the links and the folder button. labelled() makes the caption part that line() and the
 * authors row share, which keeps the values aligned in one column. Links and button hand their
 * targets to the desktop through QDesktopServices, and a refusal goes only to the log.
 */
#include "ui/settings/AboutPage.h"

#include "model/AppPaths.h"
#include "model/Loc.h"
#include "ui/kit/AppInfo.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/ElidedText.h"
#include "ui/kit/UiLog.h"
#include "ui/kit/controls/ThemedLabel.h"
#include "ui/settings/PageTitle.h"
#include "ui/settings/SettingsPages.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelColumn = 200;
constexpr int manyLines = 1000; // a long value wraps, it is never cut

// A web link shown as its bare host name; a click opens https://host.
class HostLink : public ThemedLabel {
public:
    explicit HostLink(const QString &host, QWidget *parent = nullptr)
        : ThemedLabel(host, Theme::regular(), [] { return Theme::rgbAccent1; }, false, parent)
        , host_(host)
    {
        setCursor(Qt::PointingHandCursor);
        // With the Maximum policy the layout cannot stretch the label beyond its text, so empty
        // space beside the host name is not clickable.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    // Accepting the left press makes Qt send the matching release here. Other buttons are left
    // unaccepted and pass on to the parent.
    void mousePressEvent(QMouseEvent *event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the label opens nothing, so the user can drag away to call off a
        // click.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // Built from parts rather than parsed from one string, so the text can only be a host. One
        // that QUrl rejects leaves the address invalid, and it is logged instead of opened.
        QUrl url;
        url.setScheme(u"https"_s);
        url.setHost(host_);
        if (!url.isValid() || !QDesktopServices::openUrl(url))
            qCWarning(lcUi) << "could not open the link" << host_;
    }

private:
    QString host_;
};

// The row has no parent yet: the caller must add it to a layout, which then owns it.
QHBoxLayout *labelled(const QString &label)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(0);
    auto *caption = new ThemedLabel(label, Theme::small(), &Theme::faint);
    caption->setFixedWidth(labelColumn);
    row->addWidget(caption, 0, Qt::AlignTop);
    return row;
}

QHBoxLayout *line(const QString &label, const QString &value)
{
    QHBoxLayout *row = labelled(label);
    auto *text = new ElidedText(value, Theme::regular(), &Theme::strong, manyLines, ElidedText::Cut::end);
    // Stretch 1 gives the value all the width that the 200-pixel caption leaves, and a long path
    // wraps within it.
    row->addWidget(text, 1, Qt::AlignTop);
    return row;
}

} // namespace

AboutPage::AboutPage(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageTitle(Loc::t(u"set.about_title"_s), Loc::t(u"set.about_sub"_s), this));
    column->addLayout(line(Loc::t(u"set.version"_s), AppInfo::version()));
    // The platform name the pairing call sends.
    column->addLayout(line(Loc::t(u"set.platform"_s), u"macos"_s));
    column->addLayout(line(Loc::t(u"set.data"_s), QDir::toNativeSeparators(AppPaths::root())));

    QHBoxLayout *authors = labelled(Loc::t(u"set.authors"_s));
    auto *hosts = new QVBoxLayout;
    hosts->setSpacing(6);
    // The order is part of the contract of links(): the firm's site first, then the maker's.
    for (const QString &host : {SettingsPages::firmHost(), SettingsPages::makerHost()}) {
        auto *link = new HostLink(host, this);
        links_.append(link);
        hosts->addWidget(link, 0, Qt::AlignLeft);
    }
    authors->addLayout(hosts, 1);
    column->addLayout(authors);

    column->addSpacing(16);
    openData_ = new PillButton(Loc::t(u"set.open_data"_s), u"folder"_s,
                               PillButton::Style{false, Theme::canvas(), std::nullopt, 36}, this);
    QObject::connect(openData_, &PillButton::clicked, this, &AboutPage::openDataFolder);
    column->addWidget(openData_, 0, Qt::AlignLeft);
}

void AboutPage::openDataFolder()
{
    const QString root = AppPaths::root();
    // Opened all the same when making it failed: it may exist already.
    if (!QDir().mkpath(root))
        qCWarning(lcUi) << "could not create the data folder";
    // fromLocalFile() keeps special characters in the path: in /data/a#1 the # stays part of the
    // folder name instead of starting a fragment.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(root)))
        qCWarning(lcUi) << "could not open the data folder";
}
