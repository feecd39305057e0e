/*
 * Shows labelled text lines as a two-column grid. The constructor makes one row per label, and
 * setLines() later fills the values by position, with lineValue() removing a label the line
 * repeats.
 */
#include "gui/InfoGrid.h"

#include "gui/PaneForm.h"

#include <QGridLayout>
#include <QLabel>

namespace tagmoor::gui {

InfoGrid::InfoGrid(QStringList labels, QWidget *parent)
    : QWidget(parent)
    , m_labels(std::move(labels))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(10);
    for (int i = 0; i < int(m_labels.size()); ++i) {
        // The shown label is translated, while m_labels keeps the original text, which setLines()
        // needs to recognise the label inside a line.
        auto *label = new QLabel(tr(m_labels[i].toUtf8().constData()), this);
        label->setObjectName(QStringLiteral("fieldLabel"));
        grid->addWidget(label, i, 0, Qt::AlignRight | Qt::AlignTop);
        QLabel *value = infoLine(this);
        // Long values wrap (the path) or end at the pane's edge; they never widen the column.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->setMinimumWidth(60);
        m_values << value;
        grid->addWidget(value, i, 1);
    }
    grid->setColumnStretch(1, 1);
    // The stretch goes to the empty row after the last one, which keeps the rows together at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);
}

void InfoGrid::setPathRow(int row)
{
    m_pathRow = row;
    if (row >= 0 && row < m_values.size())
        m_values[row]->setWordWrap(true);
}

QString InfoGrid::lineValue(const QString &line, const QString &label)
{
    const QString prefix = label + QLatin1Char(':');
    // With the label "Duration", the line "Duration: 3s" gives "3s"; a line without that prefix is
    // just trimmed.
    return (line.startsWith(prefix) ? line.mid(prefix.size()) : line).trimmed();
}

void InfoGrid::setLines(const QStringList &lines)
{
    // Surplus lines are dropped, and rows without a line keep their former text.
    for (qsizetype i = 0; i < lines.size() && i < m_values.size(); ++i) {
        QString value = lineValue(lines[i], m_labels[i]);
        if (i == m_pathRow)
            value.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
        m_values[i]->setText(value);
        m_values[i]->setToolTip(lines[i].trimmed());
    }
}

} // namespace tagmoor::gui
