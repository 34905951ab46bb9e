// Editing the object tree: drops that regroup and reorder sources, bodies, calculation points and
// fields, the visibility toggles, the Delete key, the double click and the tool buttons. Every
// change of the model that took effect tells the main window that the project changed.

#include <algorithm>

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "views/inspector/GuideTree.h"
#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/Rasters.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolygonBody.h"
#include "world/fields/DeloneGroup.h"
#include "world/selection/WorldSelection.h"

namespace {

// Shown by refused in ToggleVisibility: a source, body or point, or a nested group, keeps its
// state while the group above it is hidden.
constexpr const char* kParentHidden = "Сперва включите видимость родительской группы!";
// Shown by DragDrop before anything is moved, so a refused drop leaves the model and the tree as
// they were.
constexpr const char* kTypeMismatch = "Тип источника не совпадает с типом группы! Перемещение невозможно!";

// Null for a null node, for a node without an object and for an object of another class, so
// callers test the result alone. An object of a class derived from T matches too; DragDrop
// compares typeid where the exact class matters.
template <class T>
T* As(const TGuideNode* node) {
  return node != nullptr ? dynamic_cast<T*>(node->Object) : nullptr;
}

// Puts item directly before target in list; the target's position is taken after the item left.
template <class T>
void PlaceBefore(std::vector<T*>& list, T* item, T* target) {
  // Erasing first keeps an item already in the list from appearing twice. With {A, B, C, D},
  // moving A before D gives {B, C, D}, then {B, C, A, D}.
  std::erase(list, item);
  // A target missing from the list makes find return end, and the item is appended. The same would
  // happen with item equal to target, since it has just been erased; DragDrop rules that pair out.
  list.insert(std::find(list.begin(), list.end(), target), item);
}

// A point or field group (not a source or body group).
TWorldBasisGroup* ItemsGroupOf(const TGuideNode* node) { return As<TWorldBasisGroup>(node); }

}  // namespace

// ---- Drops -------------------------------------------------------------------------------------

bool TGuideTree::CanDropOn(const TGuideNode* target) const {
  // Judges the target alone, without looking at what is dragged. Whether the two kinds fit
  // together is settled later by the table in DragDrop, so a true here doesn't promise that the
  // drop will change something.
  if (target == nullptr || target->Object == nullptr) return false;
  TWorldBasis* obj = target->Object;
  return dynamic_cast<TSoundsGroup*>(obj) != nullptr || dynamic_cast<TSoundObj*>(obj) != nullptr ||
         dynamic_cast<TBodiesGroup*>(obj) != nullptr || dynamic_cast<TBody*>(obj) != nullptr ||
         dynamic_cast<TMicrofsGroup*>(obj) != nullptr || dynamic_cast<TMicrofObj*>(obj) != nullptr ||
         dynamic_cast<TDeloneGroup*>(obj) != nullptr || dynamic_cast<TDelone*>(obj) != nullptr;
}

// Joins the node's object to the target group without choosing its place there; MoveNodeBefore is
// the one that sets the order. The result is true once the adding code has run to its end inside
// Guard.
bool TGuideTree::MoveNodeInto(TGuideNode* group, TGuideNode* node) {
  bool moved = false;
  Guard("MoveNodeInto", [&] {
    // The first branch that matches the group decides. A body offered to a source group ends here
    // with moved still false, and the later branches aren't tried.
    if (auto* soundsGroup = As<TSoundsGroup>(group); soundsGroup != nullptr) {
      if (auto* snd = As<TSoundObj>(node)) {
        soundsGroup->AddSoundToGroup(snd, false);
        moved = true;
      }
    } else if (auto* bodiesGroup = As<TBodiesGroup>(group); bodiesGroup != nullptr) {
      if (auto* body = As<TBody>(node)) {
        bodiesGroup->AddBodyToGroup(body, false);
        // The indexes are rebuilt after the body has joined, so that they cover the new member.
        bodiesGroup->RefreshBodyIndexes();
        moved = true;
      }
    } else if (TWorldBasisGroup* items = ItemsGroupOf(group); items != nullptr && node->Object != nullptr) {
      // The kind of the node isn't checked in this branch, unlike the two above. The caller must
      // have paired the kinds already, as DragDrop does for points with point groups and fields
      // with field groups.
      items->AddItemToGroup(node->Object, false);
      items->RefreshIndexes();
      moved = true;
    }
  });
  return moved;
}

// Works in two steps: an object from another group first joins the target's group, then
// PlaceBefore puts it directly ahead of the target. Within one group the first step is skipped and
// the list is just reordered.
bool TGuideTree::MoveNodeBefore(TGuideNode* target, TGuideNode* node) {
  bool moved = false;
  Guard("MoveNodeBefore", [&] {
    if (auto* targetGroup = As<TSoundsGroup>(target); targetGroup != nullptr) {
      if (auto* group = As<TSoundsGroup>(node)) {
        // Here whole groups change their order; the sources inside them aren't touched by this
        // branch.
        group->InsertBefore(targetGroup);
        moved = true;
      }
    } else if (auto* targetSound = As<TSoundObj>(target); targetSound != nullptr) {
      auto* snd = As<TSoundObj>(node);
      TSoundsGroup* group = targetSound->GetSoundsGroup();
      // This return leaves the lambda, not the method: moved stays false and the method reports
      // that nothing changed. The checks for bodies and for other items below work the same way.
      if (snd == nullptr || group == nullptr) return;
      // Membership is compared by GroupID. A source with GroupID 3 dropped on one with GroupID 5
      // joins group 5 first; with equal numbers it goes straight to the reordering.
      if (snd->GroupID != targetSound->GroupID) group->AddSoundToGroup(snd, false);
      PlaceBefore(group->Sounds, snd, targetSound);
      moved = true;
    } else if (auto* targetBody = As<TBody>(target); targetBody != nullptr) {
      auto* body = As<TBody>(node);
      TBodiesGroup* group = targetBody->GetBodiesGroup();
      if (body == nullptr || group == nullptr) return;
      // The joining must come before PlaceBefore, which edits the list of the target's group and
      // doesn't change which group the body belongs to.
      if (body->GroupID != targetBody->GroupID) group->AddBodyToGroup(body, false);
      PlaceBefore(group->Bodies, body, targetBody);
      // Rebuilt after the final placing, because the order in the list has changed even when the
      // body stayed in its group.
      group->RefreshBodyIndexes();
      moved = true;
    } else if (target->Object != nullptr && node->Object != nullptr) {
      // Points and fields share this branch: the group is reached through the common base object,
      // and an object outside a group can't serve as a place to insert before.
      TWorldBasisGroup* group = target->Object->WBGroup;
      if (group == nullptr) return;
      if (node->Object->GroupID != target->Object->GroupID) group->AddItemToGroup(node->Object, false);
      PlaceBefore(group->Items, node->Object, target->Object);
      // As with bodies, the indexes follow the order that PlaceBefore has just made.
      group->RefreshIndexes();
      moved = true;
    }
  });
  return moved;
}

// The dragged node is the selected one. The method refuses what can't be moved, picks from the two
// kinds whether to move into or before the target, applies that to the dragged node and then to
// the rest of the selection. True means the model changed and the tree was refilled.
bool TGuideTree::DragDrop(TGuideNode* target) {
  TGuideNode* moved = selected_;
  if (target == nullptr || moved == nullptr || moved->Parent == nullptr || moved == target) return false;
  // A source shown under an object that isn't a source group can't be dragged from there. Its
  // place in the tree then comes from that other object, not from a group's list.
  if (As<TSoundObj>(moved) != nullptr && moved->Parent->HasData() && As<TSoundsGroup>(moved->Parent) == nullptr)
    return false;
  // A relief body under a parent with data stays where it is; other bodies pass on to the table.
  if (auto* body = As<TBody>(moved); body != nullptr && body->BodyTip == kBodyRelief && moved->Parent->HasData())
    return false;

  // Which objects the row of the drop table moves, and how.
  enum class TMove { None, Into, Before };
  // None stands for a pair of kinds that the table doesn't know.
  TMove move = TMove::None;
  // Tells whether the remaining selected nodes follow the dragged one. The group-on-group row
  // switches it off.
  bool others = true;
  // The tag is a typed null pointer: its value is ignored and its type alone names the class to
  // test, which lets one lambda serve all the rows below.
  const auto is = [](const TGuideNode* n, auto* tag) { return As<std::remove_pointer_t<decltype(tag)>>(n) != nullptr; };
  if (is(target, (TSoundsGroup*)nullptr) && is(moved, (TSoundObj*)nullptr)) {
    auto* group = As<TSoundsGroup>(target);
    // A GroupType of 0 or 1 sets no condition. With GroupType 3, a dragged source whose default
    // type is 2 is refused with a message, while one of type 3 goes on.
    if (group->GroupType > 1 && group->GroupType != As<TSoundObj>(moved)->GetDefaultSoundGroupType()) {
      platform::ShowMessage(kTypeMismatch);
      return false;
    }
    move = TMove::Into;
  } else if (is(target, (TSoundObj*)nullptr) && is(moved, (TSoundObj*)nullptr)) {
    move = TMove::Before;
  } else if (is(target, (TSoundsGroup*)nullptr) && is(moved, (TSoundsGroup*)nullptr)) {
    move = TMove::Before;
    // Just the dragged group changes place, even when several are selected.
    others = false;
  } else if (is(target, (TBodiesGroup*)nullptr) && is(moved, (TBody*)nullptr)) {
    move = TMove::Into;
  } else if (is(target, (TBody*)nullptr) && is(moved, (TBody*)nullptr)) {
    move = TMove::Before;
  } else if (is(target, (TMicrofsGroup*)nullptr) && is(moved, (TMicrofObj*)nullptr)) {
    move = TMove::Into;
  } else if (is(target, (TMicrofObj*)nullptr) && is(moved, (TMicrofObj*)nullptr)) {
    move = TMove::Before;
  } else if (is(target, (TDeloneGroup*)nullptr) && is(moved, (TDelone*)nullptr)) {
    move = TMove::Into;
  } else if (is(target, (TDelone*)nullptr) && is(moved, (TDelone*)nullptr)) {
    move = TMove::Before;
  }
  // A body dropped on a source group, for instance, matches no row and ends here with nothing
  // changed.
  if (move == TMove::None) return false;

  // Binds the chosen way and the target, so the dragged node and the followers are moved by the
  // same rule.
  const auto moveOne = [&](TGuideNode* node) {
    return move == TMove::Into ? MoveNodeInto(target, node) : MoveNodeBefore(target, node);
  };
  // The dragged node goes first. In a move before the target, it therefore ends up ahead of the
  // followers.
  bool changed = moveOne(moved);
  if (others) {
    // The other selected nodes of the same kind, from the last selected to the first.
    const std::vector<TGuideNode*> order = selectionOrder_;
    // Each follower lands directly before the target, behind those placed earlier. With A, B, C
    // selected in that order and C dragged onto T, the list grows as C T, C B T, C B A T. The loop
    // runs over a copy, so a change of selectionOrder_ during a move can't break the iterators.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      TGuideNode* node = *it;
      // The dragged node has been moved already, and the target can't be placed before itself.
      if (node == moved || node == target || node->Object == nullptr) continue;
      // The exact class must match, which is stricter than As: an object of a derived class stays
      // behind when its base class is dragged.
      if (typeid(*node->Object) != typeid(*moved->Object)) continue;
      // moveOne stands on the left of the or, so it still runs after changed has become true.
      // Swapped, the short circuit would stop the moves after the first success.
      changed = moveOne(node) || changed;
    }
  }
  // When no move took effect, the project isn't marked as changed and the tree isn't refilled.
  if (!changed) return false;
  TProxyProperties::PostProjectModified();
  // Refilled after the last use of target, moved and the copied nodes, because filling the tree
  // may replace them.
  FillGuide(SenderWnd);
  return true;
}

// ---- Visibility --------------------------------------------------------------------------------

bool TGuideTree::ToggleState(TGuideNode& node) {
  if (node.Object == nullptr) return false;
  if (node.StateImage == guideimages::kStateVisible) {
    node.StateImage = guideimages::kStateHidden;
    node.Object->Visible = false;
    return true;
  }
  if (node.StateImage == guideimages::kStateHidden) {
    node.StateImage = guideimages::kStateVisible;
    node.Object->Visible = true;
    return true;
  }
  // A node showing neither of the two pictures has no visibility switch, so its object stays
  // untouched.
  return false;
}

// Chooses the rule by the kind of the selected object: a plain switch, a switch that needs a
// visible parent, or a group switch that carries its members along. Group branches and bodies
// refresh the tree and return early; the other kinds go on to the shared ending. A top group
// without a ParentGroup isn't switched.
void TGuideTree::ToggleVisibility(TShiftState shift) {
  ControlInShift = shift.Ctrl;
  TGuideNode* node = selected_;
  if (node == nullptr || node->Object == nullptr) return;
  TWorldBasis* obj = node->Object;
  // Posts the change just when ToggleState really switched something.
  const auto changed = [](bool took) {
    if (took) TProxyProperties::PostProjectModified();
  };
  // Returns void, so "return refused(...)" tells the person and leaves the method in one
  // statement. Groups pass null and their sheet isn't shown again; single objects pass themselves.
  const auto refused = [&](TWorldBasis* showAgain) {
    platform::ShowMessage(kParentHidden);
    if (showAgain != nullptr) ShowProperties(showAgain);
  };

  // These kinds have no check of a parent group: their own flag is switched and the shared ending
  // follows.
  if (dynamic_cast<TGLSRaster*>(obj) || dynamic_cast<TTexture*>(obj) || dynamic_cast<TPolygonBody*>(obj) ||
      dynamic_cast<TCoordNet*>(obj) || dynamic_cast<TEmiCalcPoint*>(obj) ||
      dynamic_cast<TPointAntenna*>(obj) || dynamic_cast<TMeanSolarDiagramm*>(obj) ||
      dynamic_cast<TSolarDiagramm*>(obj)) {
    changed(ToggleState(*node));
  } else if (auto* soundsGroup = dynamic_cast<TSoundsGroup*>(obj); soundsGroup && soundsGroup->ParentGroup) {
    // The parent is tested before the switch, so a refusal leaves both the picture and the flag
    // unchanged.
    if (!soundsGroup->ParentGroup->Visible) return refused(nullptr);
    changed(ToggleState(*node));
    // Visible already holds the new value here. A group that has just been switched on shows its
    // members, and one switched off hides them.
    if (soundsGroup->Visible)
      soundsGroup->ShowAll();
    else
      soundsGroup->HideAll();
    // Sources leave the selection whichever way the group was switched, before the tree and the
    // scenes are brought up to date.
    if (CurWorld != nullptr) DeleteClassFromSelection(*CurWorld, "TSoundObj");
    FillGuide(SenderWnd);
    DrawWorlds();
    // Leaves without the shared ending, so neither the sheet nor OnSelectionChanged is refreshed
    // for a group.
    return;
  } else if (auto* snd = dynamic_cast<TSoundObj*>(obj)) {
    // A source without a group is switched freely; one in a hidden group is refused and its sheet
    // is shown again.
    if (TSoundsGroup* group = snd->GetSoundsGroup(); group != nullptr && !group->Visible) return refused(snd);
    changed(ToggleState(*node));
  } else if (auto* items = dynamic_cast<TWorldBasisGroup*>(obj); items && items->ParentGroup) {
    // Point and field groups follow the rule of the source groups, but the selection is left
    // alone.
    if (!items->ParentGroup->Visible) return refused(nullptr);
    changed(ToggleState(*node));
    if (items->Visible)
      items->ShowAll();
    else
      items->HideAll();
    FillGuide(SenderWnd);
    DrawWorlds();
    return;
  } else if (auto* mic = dynamic_cast<TMicrofObj*>(obj)) {
    // The group is reached through WBGroup; a point that has none is switched without a condition.
    if (mic->WBGroup != nullptr && !mic->WBGroup->Visible) return refused(mic);
    changed(ToggleState(*node));
  } else if (auto* bodies = dynamic_cast<TBodiesGroup*>(obj); bodies && bodies->ParentGroup) {
    if (!bodies->ParentGroup->Visible) return refused(nullptr);
    changed(ToggleState(*node));
    if (bodies->Visible)
      bodies->ShowAll();
    else
      bodies->HideAll();
    FillGuide(SenderWnd);
    // The selection is read and tested again, since refilling the tree may have changed or cleared
    // it.
    if (selected_ != nullptr && selected_->Object != nullptr) ShowProperties(selected_->Object);
    DrawWorlds();
    return;
  } else if (auto* body = dynamic_cast<TBody*>(obj)) {
    TBodiesGroup* group = body->GetBodiesGroup();
    // Relief is exempt: it can be switched even while its group is hidden.
    if (body->BodyTip != kBodyRelief && group != nullptr && !group->Visible) return refused(body);
    const bool took = ToggleState(*node);
    changed(took);
    // Sources linked to the body take over its new flag. They are written directly, past
    // ToggleState, so the refill that follows is what lets their nodes show it.
    if (took)
      for (TSoundObj* linked : body->LinkedSounds) linked->Visible = body->Visible;
    FillGuide(SenderWnd);
    if (selected_ != nullptr && selected_->Object != nullptr) ShowProperties(selected_->Object);
    // Bodies repaint the scene windows as every other kind does.
    DrawWorlds();
    return;
  } else if (dynamic_cast<TDelone*>(obj) != nullptr) {
    // Fields are switched without asking whether their group is visible, unlike sources, points
    // and bodies.
    changed(ToggleState(*node));
  }
  // Shared ending of the branches that didn't return: the sheet is shown anew, the scenes are
  // drawn, and the listener is told last. It also runs when nothing was switched.
  if (selected_ != nullptr && selected_->Object != nullptr) ShowProperties(selected_->Object);
  DrawWorlds();
  if (OnSelectionChanged) OnSelectionChanged();
}

// ---- Keys and buttons --------------------------------------------------------------------------

void TGuideTree::DeleteKey(TShiftState shift) {
  ControlInShift = shift.Ctrl;
  TGuideNode* node = selected_;
  if (node == nullptr || !DeleteSelected) return;
  TGuideNode* neighbour = nullptr;
  if (node->Parent != nullptr) {
    const int index = node->Index();
    const auto& siblings = node->Parent->Children;
    // The previous sibling is preferred, the next one is the fallback. Among a, b, c, deleting b
    // leads to a, deleting a leads to b; an only child has no neighbour.
    if (index > 0)
      neighbour = siblings[static_cast<std::size_t>(index - 1)].get();
    else if (index + 1 < static_cast<int>(siblings.size()))
      neighbour = siblings[static_cast<std::size_t>(index + 1)].get();
  }
  // Only the address is kept: the neighbour's object may be among those deleted.
  const TWorldBasis* neighbourObject = neighbour != nullptr ? neighbour->Object : nullptr;
  // Saved because the deletion may change it, and put back before the neighbour is expanded.
  const void* parentOfSelected = ParentOfSelected;
  Guard("DeleteSelected", DeleteSelected);
  if (neighbourObject == nullptr) return;
  // Looked up in the refilled tree: a node carries the object only while it lives.
  TGuideNode* found = NodeOf(neighbourObject);
  // The neighbour was deleted as well, for example as part of the same selection, so there is
  // nothing to open.
  if (found == nullptr) return;
  ParentOfSelected = parentOfSelected;
  // The object is taken from the node just found, not from the saved address, which serves for the
  // lookup alone.
  ExpandGuide(found->Object, shift);
}

// Opens the window that fits the kind of the selected object. The selection is read anew for the
// second test because the first window may have changed it, and As copes with a null node.
// Handlers that aren't set are skipped.
void TGuideTree::DoubleClick() {
  if (selected_ == nullptr) return;
  if (As<TSoundObj>(selected_) != nullptr && OpenSoundProps) Guard("OpenSoundProps", OpenSoundProps);
  if (As<TMicrofObj>(selected_) != nullptr && OpenMicrofProps) Guard("OpenMicrofProps", OpenMicrofProps);
}

// Recalculates the states of sources and points when a world with a SoundCommander is open. The
// tree is refilled in either case.
void TGuideTree::RefreshButton() {
  if (CurWorld != nullptr && CurWorld->SoundCommander != nullptr) {
    // The composite sources' powers calculate their companion points: the sources whose
    // contribution failed there are told once.
    TContributionFailures failures;
    platform::PersonFeedback person("Обновление источников и расчётных точек");
    Guard("RefreshSndAndMicStates", [this, &failures, &person] {
      // Lives for the length of the lambda, so the calculation is marked as ended before the
      // failures are told. It holds the addresses of failures and person, which outlive it.
      const TCalculationRunning running(*CurWorld->SoundCommander, &failures, &person);
      CurWorld->SoundCommander->RefreshSndAndMicStates();
    });
    TellContributionFailures(failures, person);
  }
  FillGuide(SenderWnd);
}

// Steps back through the selection history. With three entries and index 2, two presses open
// entries 1 and 0; the third finds nothing earlier and switches the button off.
void TGuideTree::PreviousButton() {
  if (CurWorld == nullptr) return;
  if (CurWorld->CurSelectionHistoryIndex <= 0) {
    PreviousEnabled = false;
    return;
  }
  // The index moves first, then the entry at the new index is opened. The empty shift means that
  // no Ctrl is passed on.
  --CurWorld->CurSelectionHistoryIndex;
  ExpandGuide(CurWorld->SelectionHistory[static_cast<std::size_t>(CurWorld->CurSelectionHistoryIndex)], {});
}

void TGuideTree::NextButton() {
  if (CurWorld == nullptr) return;
  // Converted to int before subtracting: an empty history gives -1, whereas the unsigned size
  // would wrap to a huge number and let the index run past the end.
  const int last = static_cast<int>(CurWorld->SelectionHistory.size()) - 1;
  // At the newest entry the index stays put and the button goes off, mirroring PreviousButton.
  if (CurWorld->CurSelectionHistoryIndex >= last) {
    NextEnabled = false;
    return;
  }
  ++CurWorld->CurSelectionHistoryIndex;
  ExpandGuide(CurWorld->SelectionHistory[static_cast<std::size_t>(CurWorld->CurSelectionHistoryIndex)], {});
}

// Switches buttons on but not off; that is left to the button methods when they reach an end of
// the history. With three entries and index 1 both conditions hold, with index 2 just the first.
void TGuideTree::RefreshUpDownButtons() {
  if (CurWorld == nullptr) return;
  if (CurWorld->CurSelectionHistoryIndex > 0) PreviousEnabled = true;
  if (CurWorld->CurSelectionHistoryIndex < static_cast<int>(CurWorld->SelectionHistory.size()) - 1)
    NextEnabled = true;
}

// ---- The catalogue's construction picks --------------------------------------------------------

void TGuideTree::StartConstructionPick(int page) {
  if (!OpenConstructionPick) return;
  // The row is held weakly and may have gone with its sheet. Locking it keeps it alive while its
  // record is looked up.
  const std::shared_ptr<TProxyItem> row = ItemsList.LastActItem.lock();
  if (row == nullptr) return;
  TSoundWallIsolation* isolation = page == 9 ? row->Record<TSoundWallIsolation>() : nullptr;
  TSoundWallAbsorption* absorption = page == 10 ? row->Record<TSoundWallAbsorption>() : nullptr;
  if (isolation == nullptr && absorption == nullptr) return;
  // The record belongs to the objects of the shown sheet: the pick lives as long as they do.
  pickObjects_ = ItemsList.SheetObjects();
  // The world of the sheet takes precedence, because the record belongs to that sheet; the current
  // world is the fallback.
  pickWorld_ = ItemsList.SheetWorld() != nullptr ? ItemsList.SheetWorld() : CurWorld;
  // Being told of purges lets the pick be dropped when objects that hold the record are removed.
  if (pickWorld_ != nullptr) pickWorld_->AddPurgeListener(this);
  OpenConstructionPick(page, CurWorld, isolation, absorption);
}

// Ends the pick: the subscription, the held objects and the window's own memory of it. It can be
// called with no pick open, as the null world is tested.
void TGuideTree::DropConstructionPick() {
  // When the pick's world is also listened_, the tree still needs that subscription for itself, so
  // it stays.
  if (pickWorld_ != nullptr && pickWorld_ != listened_) pickWorld_->RemovePurgeListener(this);
  pickObjects_.clear();
  pickWorld_ = nullptr;
  if (ForgetConstructionPick) ForgetConstructionPick();
}
