#pragma once
// A round title-bar button drawn with a glyph: close, minimise or zoom.
// The close button posts "MyClosebuttonMouseDown" through the controller.

#include <QAbstractButton>

namespace tagmoor::gui {

class PRClosedButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { Close, Minimise, Zoom };
    explicit PRClosedButton(Kind kind, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {19, 19}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Kind m_kind;
    bool m_hover = false;
};

} // namespace tagmoor::gui
