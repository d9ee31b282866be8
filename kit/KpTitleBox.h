#pragma once
// A group box: a panel with a title label on its top edge.
#include "kit/KpPanel.h"
#include "kit/KpText.h"

class KpTitleBox : public KpPanel {
public:
    explicit KpTitleBox(QWidget* parent = nullptr);

    KpText Title;         // the box's first child
    int TitleStyle = 0;   // 0 plain, 1 or 3 bold, 2 underlined

    // frame: 0..6, plus 100 x alignment (1 left, 2 right, else centred);
    // style: 0..3, plus 100 x the title's font-size delta.
    void SetTitle(const QString& title, COLORREF paper, COLORREF ink, int frame, int style);
    void Rescale(bool self) override;

private:
    TFont StyledFont(int height) const;
};
