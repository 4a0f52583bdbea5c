#pragma once

#include "api/PairingService.h"

#include <QWidget>

#include <optional>

class AvatarView;
class ElidedText;
class ThemedLabel;

// The shop found by the probe, as step 2 of the pairing window shows it: the
// avatar, the host on one line (cut at the end), the shop's name, and the
// server address on at most two lines, cut in the middle. A rounded card in
// the soft fill with a hairline edge, at least 150 high.
class CandidateCard : public QWidget {
    Q_OBJECT

public:
    explicit CandidateCard(QWidget *parent = nullptr);

    void setCandidate(const std::optional<ShopCandidate> &candidate);
    void restyle(); // texts and colours again (language or appearance changed)

    ElidedText *hostText() const { return host_; }
    ElidedText *rootText() const { return root_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AvatarView *avatar_ = nullptr;
    ElidedText *host_ = nullptr;
    ThemedLabel *name_ = nullptr;
    ThemedLabel *caption_ = nullptr;
    ElidedText *root_ = nullptr;
};
