/*
 * Moves or turns one bound object by a fixed step for each key press and keeps a small table of
 * its old position, new position and total shift. SetObject binds the object and the window to
 * refresh, and resets the table. After that keyPressEvent leads to DoShift or DoRotate, which
 * change the object first and then redraw it in the sending window. Obj and ObjTip are set
 * together in SetObject, and the redraw relies on them agreeing. The two buttons only change the
 * step sizes, which the next key press uses.
 */
#include "views/scene/ShiftDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/SceneFailures.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

constexpr int kGridRowHeight = 19;
constexpr int kLeftOfSender = 6;
constexpr int kBelowSenderTop = 31;

constexpr const char* kHelp =
    "Используйте стрелки на клавиатуре или цифры для сдвига: 4-запад, 6-восток, 8-север, 2-юг,1(или +)-вверх, "
    "0 (или -) вниз. Для поворота: цифры 7-9 или Alt+стрелки. ";

TXYZ ShiftOfDir(int dir, double step) {
  switch (dir) {
    case 0: return {0, 0, -step};
    case 1: return {0, 0, step};
    case 2: return {0, -step, 0};
    case 4: return {-step, 0, 0};
    case 6: return {step, 0, 0};
    case 8: return {0, step, 0};
    default: return {0, 0, 0};
  }
}

QString Cell(double value) {
  return QString::fromStdString(FormatFloat("0.###", value));
}

}  // namespace

TShiftDlgForm::TShiftDlgForm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("ShiftDlgForm");
  setWindowTitle(QString::fromUtf8("Сдвиг/поворот"));
  auto* layout = new QVBoxLayout(this);
  Label2 = new QLabel(QString::fromUtf8(kHelp));
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignHCenter);
  layout->addWidget(Label2);
  SpeedButton5 = new QPushButton;
  SpeedButton5->setObjectName("SpeedButton5");
  SpeedButton1 = new QPushButton;
  SpeedButton1->setObjectName("SpeedButton1");
  for (QPushButton* button : {SpeedButton5, SpeedButton1}) {
    button->setFlat(true);
    // Enter must not press a button, and with no focus on the buttons the arrow keys reach the
    // dialog instead of moving between them.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
  }
  connect(SpeedButton5, &QPushButton::clicked, this, [this] { SetStep(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SetAngleStep(); });
  StringGrid1 = new QTableWidget(4, 4);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  // All four columns share the dialog's width and the grid is as tall as its rows, so no
  // coordinate hides behind a scroll bar.
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Four rows of 19 make 76, plus the frame on both sides; a frame of 1 gives 78.
  StringGrid1->setFixedHeight(4 * kGridRowHeight + 2 * StringGrid1->frameWidth());
  // A disabled grid cannot be edited and does not take the keyboard from the dialog.
  StringGrid1->setEnabled(false);
  const char* columns[] = {" X", " Y", " Z"};
  const char* rows[] = {" Было", " Стало", " Сдвиг"};
  // One pass fills the heading row and the heading column, leaving the corner cell empty.
  for (int i = 0; i < 3; ++i) {
    StringGrid1->setItem(0, i + 1, new QTableWidgetItem(QString::fromUtf8(columns[i])));
    StringGrid1->setItem(i + 1, 0, new QTableWidgetItem(QString::fromUtf8(rows[i])));
  }
  layout->addWidget(StringGrid1);
  ShowCaptions();
  FillGrid();
}

void TShiftDlgForm::ShowCaptions() {
  SpeedButton5->setText(QString::fromStdString("Шаг сдвига = " + FormatFloat("0.## м", Step)));
  SpeedButton1->setText(QString::fromStdString("Шаг поворота = " + FormatFloat("0.##°", AngStep)));
}

void TShiftDlgForm::SetObject(TWorldBasis* fObj, TMirrorWnd* wnd) {
  SenderWnd = wnd;
  if (wnd == nullptr) close();
  if (fObj == nullptr) {
    Obj = nullptr;
    close();
    return;
  }
  if (auto* body = dynamic_cast<TBody*>(fObj)) {
    Obj = body;
    ObjTip = 0;
    // The body is followed by the first point of its bounding box, the raster by its centroid.
    OldP = body->BoundBox[0];
  } else if (auto* raster = dynamic_cast<TGLSRaster*>(fObj)) {
    Obj = raster;
    ObjTip = 1;
    OldP = raster->Centroid;
  } else {
    // No step may move an object of another kind as a body or a raster.
    Obj = nullptr;
    close();
    OldP = {};
  }
  // Each binding starts from a zero shift, so the table counts only the moves made since then.
  NewP = OldP;
  ShiftVal = {};
  FillGrid();
}

void TShiftDlgForm::showEvent(QShowEvent* event) {
  // The cast gives null for a missing sender or one that is no widget, and the dialog then keeps
  // its place. A sender with its top at 200 puts the dialog at (6, 231).
  if (auto* sender = dynamic_cast<QWidget*>(SenderWnd)) move(kLeftOfSender, sender->geometry().top() + kBelowSenderTop);
  QDialog::showEvent(event);
}

void TShiftDlgForm::FillGrid() {
  const TXYZ rows[] = {OldP, NewP, ShiftVal};
  for (int r = 0; r < 3; ++r) {
    // The table owns its items and deletes the old one when a new one is set in the same cell.
    StringGrid1->setItem(r + 1, 1, new QTableWidgetItem(Cell(rows[r].x)));
    StringGrid1->setItem(r + 1, 2, new QTableWidgetItem(Cell(rows[r].y)));
    StringGrid1->setItem(r + 1, 3, new QTableWidgetItem(Cell(rows[r].z)));
  }
}

void TShiftDlgForm::DoShift(int dir) {
  const TXYZ delta = ShiftOfDir(dir, Step);
  // A refused move leaves the table as it was, so it matches the body.
  if (!ShiftObject(delta)) return;
  NewP = AddXYZ(NewP, delta);
  // The total is taken against the starting point: from x = 10, two steps of 2 to the east give
  // NewP.x = 14 and ShiftVal.x = 4.
  ShiftVal = SubtractXYZ(NewP, OldP);
  FillGrid();
  if (Obj != nullptr) RefreshAfterShift();
}

bool TShiftDlgForm::ShiftObject(const TXYZ& delta) {
  if (auto* body = dynamic_cast<TBody*>(Obj)) {
    try {
      body->ShiftBody(delta);
    } catch (...) {
      // The move has put the body and all it carries back; the grid keeps the last shift made.
      scene::TellBodyNotMoved(body->Name);
      return false;
    }
  } else if (auto* raster = dynamic_cast<TGLSRaster*>(Obj)) {
    raster->Centroid = AddXYZ(raster->Centroid, delta);
  }
  return true;
}

void TShiftDlgForm::RefreshAfterShift() {
  if (SenderWnd == nullptr) return;
  if (SenderWnd->IsSceneWindow()) {
    RedrawInScene();
  } else {
    SenderWnd->RepaintMirror();
  }
}

void TShiftDlgForm::DoRotate(bool isUp) {
  if (Obj == nullptr) return;
  // Up adds the angle and down subtracts it: with a step of 15, true turns by 15 and false by -15.
  const double angle = isUp ? AngStep : -AngStep;
  try {
    if (auto* body = dynamic_cast<TBody*>(Obj)) {
      body->RotateBody(angle);
    } else if (auto* raster = dynamic_cast<TGLSRaster*>(Obj)) {
      raster->Ang.z += angle;
    }
    // Inside the try, so a failing redraw is told in the same way as a failing turn.
    RefreshAfterRotate();
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
  }
}

void TShiftDlgForm::RefreshAfterRotate() {
  if (SenderWnd != nullptr && SenderWnd->IsSceneWindow()) RedrawInScene();
}

void TShiftDlgForm::RedrawInScene() {
  if (ObjTip == 0) {
    // The static cast holds because SetObject sets ObjTip to 0 along with a TBody, and the callers
    // come here only with Obj set.
    ViewCommandsOf(*SenderWnd).RedrawBodyInView(static_cast<TBody*>(Obj));
  } else {
    ViewCommandsOf(*SenderWnd).RefreshView();
  }
}

bool TShiftDlgForm::AskStep(const char* title, const char* prompt, double& step) {
  std::string text;
  if (!platform::InputQuery(title, prompt, text)) return false;
  try {
    // A failed conversion throws before the assignment, so the old step survives both a cancel and
    // a bad number.
    step = CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    platform::ShowMessage("Некорректно введено число!\n\rПовторите ввод!");
    return false;
  }
  ShowCaptions();
  return true;
}

void TShiftDlgForm::SetStep() {
  AskStep("Сдвиг", "Введите новый шаг сдвига ", Step);
}

void TShiftDlgForm::SetAngleStep() {
  AskStep("Поворот", "Введите новый шаг поворота в ° ", AngStep);
}

void TShiftDlgForm::keyPressEvent(QKeyEvent* event) {
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
  switch (event->key()) {
    // Arrows carry no text, so they are matched by key code before the text is looked at. With
    // Alt, left and up turn one way, right and down the other.
    case Qt::Key_Left: alt ? DoRotate(true) : DoShift(4); return;
    case Qt::Key_Up: alt ? DoRotate(true) : DoShift(8); return;
    case Qt::Key_Right: alt ? DoRotate(false) : DoShift(6); return;
    case Qt::Key_Down: alt ? DoRotate(false) : DoShift(2); return;
    default: break;
  }
  const QString text = event->text();
  if (text.size() != 1) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Characters outside Latin-1 become 0 and fall to the default branch, which hands them to
  // QDialog, as it does Escape.
  switch (text.at(0).toLatin1()) {
    case '4': DoShift(4); break;
    case '6': DoShift(6); break;
    case '8': DoShift(8); break;
    case '2': DoShift(2); break;
    case '1': case '+': DoShift(1); break;
    case '0': case '-': DoShift(0); break;
    case '7': DoRotate(true); break;
    case '9': DoRotate(false); break;
    default: QDialog::keyPressEvent(event);
  }
}
