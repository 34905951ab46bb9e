/*
 * Builds an octave bar chart whose band labels and value range are fixed at construction. Each
 * added series is filled with zero bars, one per label, and its index is the handle for later
 * calls. Values are then replaced in place, so a change of record keeps the same bars, and a
 * series can be hidden without losing them. The chart owns the axes and series once they are
 * added; the pointers kept here do not own them.
 */
#include "views/catalogue/OctaveChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

TOctaveChart::TOctaveChart(const QStringList& categories, double minimum, double maximum, QWidget* parent)
    // The view is made with its chart: a view made without one makes a chart of its own, which
    // setChart() would let go of without freeing.
    : QChartView(new QChart, parent), categories_(new QBarCategoryAxis), values_(new QValueAxis) {
  QChart* chart = this->chart();
  chart->setTitle("Диаграмма УЗМ");
  // The title keeps its text and its place in the layout but is drawn invisibly.
  chart->setTitleBrush(Qt::transparent);
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The labels must be in place before AddSeries, which takes the number of bars from them.
  categories_->append(categories);
  values_->setRange(minimum, maximum);
  chart->addAxis(categories_, Qt::AlignBottom);
  chart->addAxis(values_, Qt::AlignLeft);
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(360, 240);
}

int TOctaveChart::AddSeries(const QString& name, const QStringList& setNames) {
  auto* series = new QBarSeries;
  series->setName(name);
  for (const QString& setName : setNames) {
    auto* set = new QBarSet(setName);
    // One zero per label gives SetValues something to replace; a set left empty would have no bars
    // to change.
    for (qsizetype i = 0; i < categories_->count(); ++i) set->append(0.0);
    series->append(set);
  }
  // The series joins the chart before the axes are attached, because attachAxis works only when
  // both belong to the same chart.
  chart()->addSeries(series);
  series->attachAxis(categories_);
  series->attachAxis(values_);
  series_.push_back(series);
  return static_cast<int>(series_.size()) - 1;
}

// Missing values become 0 and extra ones are ignored: with nine labels and five values, bars 5 to
// 8 show 0. A series index out of range throws from at().
void TOctaveChart::SetValues(int series, int set, const std::vector<double>& values) {
  QBarSet* bars = series_.at(static_cast<std::size_t>(series))->barSets().at(set);
  for (int i = 0; i < bars->count(); ++i)
    bars->replace(i, i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 0.0);
}

std::vector<double> TOctaveChart::Values(int series, int set) const {
  const QBarSet* bars = series_.at(static_cast<std::size_t>(series))->barSets().at(set);
  std::vector<double> values;
  for (int i = 0; i < bars->count(); ++i) values.push_back(bars->at(i));
  return values;
}

void TOctaveChart::SetSeriesVisible(int series, bool visible) {
  series_.at(static_cast<std::size_t>(series))->setVisible(visible);
}

bool TOctaveChart::SeriesVisible(int series) const { return series_.at(static_cast<std::size_t>(series))->isVisible(); }

void TOctaveChart::SetValueTitle(const QString& title) {
  values_->setTitleText(title);
  values_->setVisible(true);
}

void TOctaveChart::SetCategoryTitle(const QString& title) { categories_->setTitleText(title); }

QString TOctaveChart::ValueTitle() const { return values_->titleText(); }
double TOctaveChart::AxisMaximum() const { return values_->max(); }
double TOctaveChart::AxisMinimum() const { return values_->min(); }
