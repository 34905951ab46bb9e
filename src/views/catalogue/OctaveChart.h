#pragma once
// The bar chart of a catalogue page: the octave values of the current record over the band
// labels, on a fixed value axis. A chart holds one or more series (each a group of bar sets side
// by side) that the page shows or hides.

#include <QChartView>
#include <QStringList>
#include <vector>

class QBarSeries;
class QBarSet;
class QValueAxis;
class QBarCategoryAxis;

class TOctaveChart : public QChartView {
  Q_OBJECT
 public:
  // categories: the labels under the bars; the value axis runs from minimum to maximum.
  TOctaveChart(const QStringList& categories, double minimum, double maximum, QWidget* parent = nullptr);
  // A series of bar sets named so; its index.
  int AddSeries(const QString& name, const QStringList& setNames);
  void SetValues(int series, int set, const std::vector<double>& values);
  void SetSeriesVisible(int series, bool visible);
  bool SeriesVisible(int series) const;
  void SetValueTitle(const QString& title);
  void SetCategoryTitle(const QString& title);
  QString ValueTitle() const;
  double AxisMaximum() const;
  double AxisMinimum() const;
  // The values a set shows (for tests and for reading the chart).
  std::vector<double> Values(int series, int set) const;

 private:
  QBarCategoryAxis* categories_;
  QValueAxis* values_;
  std::vector<QBarSeries*> series_;
};
