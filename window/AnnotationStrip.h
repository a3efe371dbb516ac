// SPDX-License-Identifier: GPL-3.0-or-later
// The annotation strip under the decoder setup: one row per annotation row, columns as in the
// digital area of the main window, the rows' names to the right. A click chooses an annotation;
// the chosen one is outlined.
#pragma once

#include "decode/DecodeRun.h"
#include "window/StripLayout.h"

#include <QWidget>

class QPainter;

#include <vector>

namespace window {

class AnnotationStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int RowHeight = 18;
    static constexpr int LabelWidth = 120;
    // Up to this many rows are in sight at once; more scroll.
    static constexpr int ShownRowLimit = 6;

    explicit AnnotationStrip(QWidget* parent = nullptr);

    void SetResult(const decode::DecodeResult& result, const decode::InstanceNameList& names = {});
    void SetView(int viewStart, int pixelsPerSample);
    // An index into the result's annotations, -1 for none.
    void SetChosen(int annotation);
    int Chosen() const { return ChosenAnnotation; }
    // The height that shows every row up to ShownRowLimit.
    int ShownHeight() const;

    const std::vector<decode::StripRow>& Rows() const { return RowList; }
    // What a paint draws.
    const std::vector<StripBox>& Boxes() const { return BoxList; }

signals:
    void AnnotationClicked(int annotation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Relayout();
    void PaintBox(QPainter& painter, const StripBox& box, bool chosen) const;

    decode::DecodeResult Result;
    std::vector<decode::StripRow> RowList;
    std::vector<StripBox> BoxList;
    int ViewStart = 0;
    int PixelsPerSample = 3;
    int ChosenAnnotation = -1;
};

// The fill of an annotation class: light, so that black text stays readable.
QColor ClassColour(int annotationClass);

} // namespace window
