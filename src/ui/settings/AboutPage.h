#pragma once

#include <QWidget>

class PillButton;

// The fourth settings page: the version, the platform, the data folder (its
// path wraps rather than being cut), the two authors' links, and a button
// that creates the data folder when needed and opens it in the file
// browser. Failures to create or open stay silent towards the user.
class AboutPage : public QWidget {
    Q_OBJECT

public:
    explicit AboutPage(QWidget *parent = nullptr);

    PillButton *openDataButton() const { return openData_; }
    // The links, in order: the firm's site, the maker's site.
    QList<QWidget *> links() const { return links_; }

    // Creates the data folder with its parents, then opens it; both outcomes ignored.
    static void openDataFolder();

private:
    PillButton *openData_ = nullptr;
    QList<QWidget *> links_;
};
