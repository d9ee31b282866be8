#pragma once
// The framework frames: borders drawn around a control's edge. A frame takes its width from the
// control's inside, so the control's own painting and its children sit within it.
#include <QMargins>
#include <QRect>
#include <vector>

class QPainter;
class QWidget;

enum class KpFrameKind {
    ThinInset,         // 1 px, sunken
    ThinOutset,        // 1 px, raised
    Field,             // 2 px, the border of an entry field
    Outset,            // 2 px, raised
    Inset,             // 2 px, sunken
    LeftSeparator,     // 2 px groove on the left edge only
    BottomSeparator,   // 2 px groove on the bottom edge only
    RightSeparator,    // 2 px groove on the right edge only
};

// The frames of one control, outermost first.
class KpFrames {
public:
    void Set(KpFrameKind kind) { kinds.assign(1, kind); }
    void Add(KpFrameKind kind) { kinds.push_back(kind); }
    void Clear() { kinds.clear(); }
    const std::vector<KpFrameKind>& Kinds() const { return kinds; }
    QMargins Margins() const;
    // Draws the frames inside `outer`; answers the rectangle within them.
    QRect Paint(QPainter& p, const QRect& outer) const;

    static QMargins Margins(KpFrameKind kind);
    static void Paint(QPainter& p, const QRect& outer, KpFrameKind kind);

private:
    std::vector<KpFrameKind> kinds;
};

// Mixed into the kit widgets that carry frames; keeps the widget's contents margins in step.
class KpFramed {
public:
    void SetFrame(KpFrameKind kind);
    void AddFrame(KpFrameKind kind);
    void ClearFrames();
    const KpFrames& Frames() const { return frames; }

protected:
    explicit KpFramed(QWidget& self)
        : self(self)
    {
    }
    ~KpFramed() = default;
    // Paints the frames around the widget's whole rectangle.
    void PaintFrames(QPainter& p) const;

private:
    void Changed();
    QWidget& self;
    KpFrames frames;
};
