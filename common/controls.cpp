// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPushButton>

// Builds named, placed controls and makes value labels readable to assistive technology. The
// helper functions create a child of the given parent, name it and place it from its twips box.
// The first ValueLabel registers a factory with Qt's accessibility layer, which from then on wraps
// such labels in an AccessibleValueLabel. That wrapper stores no text of its own but reads the
// label's current one on each query, while ValueLabel::setText announces changes, so both sides
// agree.
QString arrayName(QLatin1StringView name, int index)
{
    return name + u'(' + QString::number(index) + u')';
}

QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, const Twips &at,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    placeTwips(label, at);
    // Must follow placeTwips: it replaces the size with the one the text needs and leaves the
    // position.
    label->adjustSize();
    return label;
}

QPushButton *placedButton(QWidget *parent, const QString &name, const QString &text,
                          const Twips &at)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    placeTwips(button, at);
    return button;
}

QLineEdit *placedBox(QWidget *parent, const QString &name, const Twips &at, Qt::Alignment alignment)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(alignment | Qt::AlignVCenter);
    placeTwips(box, at);
    return box;
}

namespace {
// What assistive technology reads of a ValueLabel: a static text whose name is the accessible
// name and whose text is the label's. Read-only: it has no cursor and no selection.
class AccessibleValueLabel final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleValueLabel(QWidget *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the value is answered from the label's text; the name and the rest come from the
        // base class.
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast to the exact interface type matters: with two base classes, the address of that
        // part can differ from `this`, and the caller gets only a void pointer.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        // endOffset is exclusive: offsets 1 and 3 of "990" give "90".
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // The unchecked cast relies on the factory, which creates this class for ValueLabel objects
    // only.
    QString shown() const { return static_cast<const QLabel *>(widget())->text(); }
};

QAccessibleInterface *valueLabelFactory(const QString &className, QObject *object)
{
    // The class name is the one Q_OBJECT records, so renaming ValueLabel means changing this
    // string too. Returning null leaves other objects to Qt's remaining factories.
    if (className == QLatin1String("ValueLabel") && object->isWidgetType())
        return new AccessibleValueLabel(static_cast<QWidget *>(object));
    return nullptr;
}
} // namespace

ValueLabel::ValueLabel(QWidget *parent) : QLabel(parent)
{
    // A static local is initialized once per process, so the factory is not installed again with
    // each further label.
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setTextFormat(Qt::PlainText);
}

void ValueLabel::setText(const QString &text)
{
    // The old text has to be read before it is overwritten, as the event carries both. Writing the
    // same text again returns early and announces nothing.
    const QString old = QLabel::text();
    if (old == text)
        return;
    QLabel::setText(text);
    // Reports a replacement of the whole text from position 0, even if only one digit changed.
    QAccessibleTextUpdateEvent event(this, 0, old, text);
    QAccessible::updateAccessibility(&event);
}

void ValueLabel::clear()
{
    // Goes through this class's setText, so that emptying the label is announced as well.
    setText(QString());
}
