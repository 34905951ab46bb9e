/*
 * Builds a window that lists the objects of one project by kind and hands the ticked ones to
 * ExportChoice for another open project. SetCurWorld has to bind the source first: without it
 * ShowChoice leaves the list empty and BitBtn1Click does nothing. The target is picked before the
 * kind, because picking a target clears both the kind and the list. Projects and objects travel
 * through the widgets as raw addresses in item data, so WorldClosed has to drop those of a project
 * that goes away.
 */
#include "exchange/ui/ExportForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <exception>
#include <functional>

#include "exchange/ExportUnit.h"
#include "exchange/ui/GuardedCommand.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

// ShowChoice stores the object's address under this role and CheckedObjects reads it back.
constexpr int kObjectRole = Qt::UserRole;

// A small square of the object's category colour: bodies by kind, sources by geometry (darker in
// a room), points (darker in a room), rasters.
QIcon ObjectIcon(const TWorldBasis* object) {
  QColor colour(150, 150, 150);
  if (const auto* body = dynamic_cast<const TBody*>(object)) {
    static const QColor kinds[] = {{150, 110, 60}, {200, 120, 90}, {90, 90, 90}, {60, 110, 200}, {60, 160, 70}, {180, 160, 90}};
    // The table has colours for BodyTip 0 to 5; a body of kind 6 or more keeps the grey instead of
    // reading past the end.
    colour = body->BodyTip < 6 ? kinds[body->BodyTip] : colour;
  } else if (const auto* sound = dynamic_cast<const TSoundObj*>(object)) {
    colour = sound->GeomTip == 0 ? QColor(220, 60, 60) : sound->GeomTip == 1 ? QColor(230, 140, 40) : QColor(200, 60, 160);
    // darker(150) divides the brightness by 1.5, so the red of GeomTip 0 goes from 220 to about
    // 147 in a room.
    if (sound->ParentRoom != nullptr) colour = colour.darker(150);
  } else if (const auto* point = dynamic_cast<const TMicrofObj*>(object)) {
    colour = point->ParentRoom != nullptr ? QColor(30, 90, 40) : QColor(40, 170, 70);
  } else if (dynamic_cast<const TTexture*>(object) != nullptr) {
    colour = QColor(120, 120, 200);
  }
  QPixmap picture(14, 14);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setBrush(colour);
  painter.setPen(colour.darker(130));
  // With its one-pixel outline the square covers pixels 1 to 12, leaving a transparent pixel at
  // each edge of the 14-pixel picture.
  painter.drawRect(1, 1, 11, 11);
  return QIcon(picture);
}

}  // namespace

TExportForm::TExportForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ExportForm"));
  setWindowTitle(QStringLiteral("Экспорт в другой проект"));
  auto* layout = new QVBoxLayout(this);

  auto* kinds = new QGroupBox(QStringLiteral("Выберите вид действия"), this);
  auto* kindsLayout = new QVBoxLayout(kinds);
  ChoiceComboBox = new QComboBox(kinds);
  ChoiceComboBox->setObjectName(QStringLiteral("ChoiceComboBox"));
  // The row of a caption is the choice number that ShowChoice and ExportChoice receive, so the
  // captions must be added in this order and without extra rows.
  for (const std::string& caption : ExportChoiceCaptions()) ChoiceComboBox->addItem(QString::fromStdString(caption));
  ChoiceComboBox->setCurrentIndex(-1);
  kindsLayout->addWidget(ChoiceComboBox);
  layout->addWidget(kinds);

  auto* targets = new QGroupBox(
      QStringLiteral("Выберите проект, в который будет произведён экспорт (должен быть открыт в программе)"), this);
  auto* targetsLayout = new QVBoxLayout(targets);
  PrjComboBox = new QComboBox(targets);
  PrjComboBox->setObjectName(QStringLiteral("PrjComboBox"));
  targetsLayout->addWidget(PrjComboBox);
  layout->addWidget(targets);

  auto* objects = new QGroupBox(QStringLiteral("Объекты для выбора"), this);
  auto* objectsLayout = new QVBoxLayout(objects);
  auto* links = new QHBoxLayout;
  auto link = [&](const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), objects);
    button->setFlat(true);
    links->addWidget(button);
    return button;
  };
  SpeedButton1 = link("Выделить все");
  SpeedButton2 = link("Очистить все");
  SpeedButton3 = link("Инвертировать выбор");
  links->addStretch();
  objectsLayout->addLayout(links);
  ObjCheckListBox = new QListWidget(objects);
  ObjCheckListBox->setObjectName(QStringLiteral("ObjCheckListBox"));
  ObjCheckListBox->setUniformItemSizes(true);
  objectsLayout->addWidget(ObjCheckListBox);
  layout->addWidget(objects, 1);

  BitBtn1 = new QPushButton(QStringLiteral("Экспортировать"), this);
  BitBtn1->setDefault(true);
  layout->addWidget(BitBtn1);
  resize(520, 560);

  // Qt emits activated for a choice made by the person, not for setCurrentIndex, so the resets to
  // -1 elsewhere in the class don't call these handlers back.
  connect(ChoiceComboBox, &QComboBox::activated, this,
          [this](int index) { RunGuardedCommand([&] { ShowChoice(index); }); });
  connect(PrjComboBox, &QComboBox::activated, this,
          [this] { RunGuardedCommand([&] { PrjComboBoxChange(); }); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { RunGuardedCommand([&] { BitBtn1Click(); }); });
}

void TExportForm::ClearObjects() {
  ObjCheckListBox->clear();
}

bool TExportForm::SetCurWorld(TWorld* fWorld, const std::vector<TWorld*>& openWorlds) {
  if (fWorld == nullptr) return false;
  // The old choices go before the projects are counted: with one project open the call returns
  // false, yet CurWorld is already rebound and the lists are empty. A null project returns earlier
  // and changes nothing.
  CurWorld = fWorld;
  WorldForExport = nullptr;
  ChoiceComboBox->setCurrentIndex(-1);
  PrjComboBox->clear();
  ClearObjects();
  if (openWorlds.size() == 1) {
    platform::ShowMessage(kOneProjectOpen);
    return false;
  }
  for (TWorld* world : openWorlds) {
    if (world != CurWorld) {
      PrjComboBox->addItem(QString::fromStdString(world->Name), QVariant::fromValue(reinterpret_cast<quintptr>(world)));
    }
  }
  // Qt makes the first item added to an empty combo box current; -1 takes that back, so the person
  // has to name the target.
  PrjComboBox->setCurrentIndex(-1);
  return true;
}

void TExportForm::WorldClosed(const TWorld* world) {
  if (world == nullptr) return;
  // The list holds addresses of objects in the source project, so losing the source empties the
  // list along with both choices.
  if (world == CurWorld) {
    CurWorld = nullptr;
    WorldForExport = nullptr;
    PrjComboBox->clear();
    ClearObjects();
    ChoiceComboBox->setCurrentIndex(-1);
    return;
  }
  // Going backwards keeps the rows still to be visited in place when one is removed.
  for (int i = PrjComboBox->count() - 1; i >= 0; --i) {
    if (PrjComboBox->itemData(i).value<quintptr>() == reinterpret_cast<quintptr>(world)) PrjComboBox->removeItem(i);
  }
  // When the current row is removed, Qt makes a neighbour current; without the reset the export
  // would go to a project nobody picked.
  if (WorldForExport == world) {
    WorldForExport = nullptr;
    PrjComboBox->setCurrentIndex(-1);
  }
}

void TExportForm::ShowChoice(int choice) {
  ClearObjects();
  if (CurWorld == nullptr) return;
  for (TWorldBasis* object : ExportCandidates(*CurWorld, choice)) {
    // Passing the list to the constructor inserts the item and makes the list its owner, so
    // ClearObjects deletes it later.
    auto* item = new QListWidgetItem(ObjectIcon(object), QString::fromStdString(ExportCandidateName(object)),
                                     ObjCheckListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  }
}

void TExportForm::PrjComboBoxChange() {
  // With no row chosen the data is an invalid variant, which reads as 0 and so as a null project.
  const auto world = reinterpret_cast<TWorld*>(PrjComboBox->currentData().value<quintptr>());
  WorldForExport = world;
  if (world != nullptr) {
    ClearObjects();
    ChoiceComboBox->setCurrentIndex(-1);
  }
}

void TExportForm::SpeedButton1Click() {
  for (int i = 0; i < ObjCheckListBox->count(); ++i) ObjCheckListBox->item(i)->setCheckState(Qt::Checked);
}

void TExportForm::SpeedButton2Click() {
  for (int i = 0; i < ObjCheckListBox->count(); ++i) ObjCheckListBox->item(i)->setCheckState(Qt::Unchecked);
}

void TExportForm::SpeedButton3Click() {
  for (int i = 0; i < ObjCheckListBox->count(); ++i) {
    QListWidgetItem* item = ObjCheckListBox->item(i);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

std::vector<TWorldBasis*> TExportForm::CheckedObjects() const {
  std::vector<TWorldBasis*> checked;
  for (int i = 0; i < ObjCheckListBox->count(); ++i) {
    const QListWidgetItem* item = ObjCheckListBox->item(i);
    if (item->checkState() == Qt::Checked) {
      checked.push_back(reinterpret_cast<TWorldBasis*>(item->data(kObjectRole).value<quintptr>()));
    }
  }
  return checked;
}

void TExportForm::BitBtn1Click() {
  if (CurWorld == nullptr) return;
  // The target is read again from the combo box, so the export goes to the project shown there at
  // the moment of the click, or gets null if none is chosen.
  WorldForExport = reinterpret_cast<TWorld*>(PrjComboBox->currentData().value<quintptr>());
  // The lambda limits the life of person: the feedback object is destroyed before the message
  // windows below open.
  const TExportOutcome outcome = [this] {
    platform::PersonFeedback person("Экспорт в проект");
    return ExportChoice(*CurWorld, WorldForExport, ChoiceComboBox->currentIndex(), CheckedObjects(), person);
  }();
  for (const std::string& note : outcome.notes) platform::ShowMessage(note);
  platform::ShowMessage(outcome.message);
}
