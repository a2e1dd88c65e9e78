/*
 * Plays the part of a device store locally, without a payment service. Products come from a
 * catalogue, and a purchase is settled by a dialog when there is a window, else by a script of
 * outcomes. Answers are queued by Later and reach the listener only through Poll, which has to be
 * called every frame. Initialize comes first; its queued answer marks the store ready and reports
 * old purchases again. A paid purchase stays in the pending list, and in its file if there is a
 * folder, until ConfirmPendingPurchase removes it.
 */
#include "economy/shop/LocalStore.h"

#include <algorithm>
#include <utility>

#include "data/util/Debug.h"
#include "engine/app/App.h"
#include "engine/art/ArtCatalog.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/Json.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiImage.h"
#include "services/device/LocalOverlay.h"

namespace game {

namespace {

// Over the test ad and the login dialog: the purchase is asked for from a popup, with the
// loading overlay up.
constexpr int DIALOG_SORTING_ORDER = 330;
constexpr engine::Vec2 FRAME_SIZE{620, 600};
constexpr engine::Vec2 RIBBON_SIZE{600, 100};
constexpr engine::Vec2 BUTTON_SIZE{186, 100};
constexpr float BUTTON_Y = -200;
// Buttons 186 wide at steps of 196 leave gaps of 10, and the three together span 578, inside the
// frame's 620.
constexpr float BUTTON_GAP_X = 196;
constexpr engine::Color MESSAGE_COLOUR = engine::Color::FromBytes(92, 52, 40);

std::string NewTransactionId() {
  // Random, so a transaction of a later run never takes the id of one already booked.
  static constexpr char HEX[] = "0123456789abcdef";
  std::string id = "local-";
  // Each byte becomes two digits, high half first: 0xA7 adds "a7". Twelve bytes make 24 digits, so
  // an id is 30 characters long.
  for (std::uint8_t b : engine::codec::RandomBytes(12)) {
    id += HEX[b >> 4];
    id += HEX[b & 15];
  }
  return id;
}

// Depends on the transaction alone, so a purchase reported again after a restart carries the same
// receipt as the first time.
std::string LocalReceipt(const LocalStore::PendingTransaction& t) {
  return "{\"Store\":\"LocalStore\",\"TransactionID\":\"" + t.transactionId + "\",\"Payload\":\"local-receipt-of-" +
         t.productId + "\"}";
}

engine::Entity& Framed(engine::Transform& parent, const std::string& name, const char* art, engine::Vec2 anchor,
                       engine::Vec2 size, engine::Vec2 at) {
  engine::Entity& e = overlay::MakePanel(parent, name, anchor, size, at, engine::Color::White());
  auto* image = e.GetComponent<engine::UiImage>();
  image->sprite = engine::ArtCatalog::Get().Sprite(art);
  // Sliced drawing keeps the corners of the art undistorted at whatever size is asked for.
  image->type = engine::UiImage::Type::Sliced;
  return e;
}

}  // namespace

LocalStore::LocalStore(std::optional<engine::DataFolder> folder) : folder_(std::move(folder)) {
  if (engine::Content::Exists(CATALOGUE)) products = ReadCatalogue(engine::Content::LoadText(CATALOGUE));
  engine::App* app = engine::App::Current();
  // Without a window nobody could click the dialog, so purchases then take their outcome from the
  // script.
  showInWindow = app != nullptr && app->GetWindow() != nullptr;
}

// The dialog lives in the scene, not in this object, and would otherwise stay on screen after the
// store is gone.
LocalStore::~LocalStore() { CloseDialog(); }

// Text that is not a JSON array gives an empty catalogue and a warning. Rows without an id or a
// price text are dropped silently, and of two rows with the same id the later wins.
std::map<std::string, StoreProduct> LocalStore::ReadCatalogue(std::string_view json) {
  std::map<std::string, StoreProduct> catalogue;
  auto parsed = engine::codec::ParseJson(json);
  if (!parsed.Ok() || !parsed->is_array()) {
    Debug::LogWarning(std::string("the store catalogue ") + CATALOGUE + " does not read: " + parsed.ErrorText());
    return catalogue;
  }
  for (const engine::Json& row : *parsed) {
    if (!row.is_object()) continue;
    StoreProduct p;
    engine::codec::ReadField(row, "id", p.id);
    engine::codec::ReadField(row, "price", p.localizedPriceString);
    engine::codec::ReadField(row, "localizedPrice", p.localizedPrice);
    engine::codec::ReadField(row, "isoCurrencyCode", p.isoCurrencyCode);
    engine::codec::ReadField(row, "availableToPurchase", p.availableToPurchase);
    if (p.id.empty() || p.localizedPriceString.empty()) continue;
    catalogue[p.id] = p;
  }
  return catalogue;
}

// Keeps every readable row even when others are bad: three rows, one lacking its transactionId,
// give two entries and set corrupt to true. An empty array is valid and not corrupt. The corrupt
// pointer may be null.
std::vector<LocalStore::PendingTransaction> LocalStore::ParsePending(std::string_view json, bool* corrupt) {
  std::vector<PendingTransaction> pending;
  bool bad = false;
  auto parsed = engine::codec::ParseJson(json);
  if (!parsed.Ok() || !parsed->is_array()) {
    bad = true;
  } else {
    for (const engine::Json& row : *parsed) {
      PendingTransaction t;
      if (row.is_object()) {
        engine::codec::ReadField(row, "productId", t.productId);
        engine::codec::ReadField(row, "transactionId", t.transactionId);
      }
      if (t.productId.empty() || t.transactionId.empty()) {
        bad = true;
        continue;
      }
      pending.push_back(std::move(t));
    }
  }
  if (corrupt != nullptr) *corrupt = bad;
  return pending;
}

// Writes the two keys that ParsePending reads. An empty list becomes an empty array, which reads
// back as nothing pending without a warning.
std::string LocalStore::WritePending(const std::vector<PendingTransaction>& pending) {
  engine::Json rows = engine::Json::array();
  for (const PendingTransaction& t : pending) {
    engine::Json row = engine::Json::object();
    row["productId"] = t.productId;
    row["transactionId"] = t.transactionId;
    rows.push_back(std::move(row));
  }
  return engine::codec::DumpJson(rows, 1) + "\n";
}

void LocalStore::LoadPending() {
  // Without a folder the pending list lives only in memory, as long as this object does.
  if (!folder_) return;
  auto path = folder_->Resolve(PENDING_FILE);
  // No file is the normal state before the first purchase, so it raises no warning.
  if (!path.Ok() || !std::filesystem::exists(*path)) {
    pending_.clear();
    return;
  }
  auto text = folder_->ReadFile(PENDING_FILE);
  bool corrupt = !text.Ok();
  pending_ = text.Ok() ? ParsePending(*text, &corrupt) : std::vector<PendingTransaction>{};
  if (corrupt) {
    Debug::LogWarning(std::string("the store's pending purchases in ") + path->string() +
                      " do not read; what could not be read is ignored");
  }
}

void LocalStore::SavePending() {
  if (!folder_) return;
  // The whole list is rewritten each time, atomically, so an interrupted write does not leave half
  // a file. If it fails, the list in memory is still kept.
  engine::Status st = folder_->WriteFileAtomic(PENDING_FILE, WritePending(pending_));
  if (!st) Debug::LogWarning("the store's pending purchases were not saved: " + st.ErrorText());
}

void LocalStore::Later(int frames, std::function<void(IStoreListener&)> deliver) {
  // A count of 0 or less becomes 1, so no answer arrives inside the call that asked for it.
  // BuyProduct's promise that no handler runs before it returns relies on this.
  answers_.push_back({std::max(1, frames), std::move(deliver)});
}

StoreProduct LocalStore::ProductOrId(const std::string& productId) const {
  StoreProduct product;
  if (auto it = products.find(productId); it != products.end()) product = it->second;
  // Set even when the catalogue lacks the product, so that a failure or an old purchase can still
  // name it.
  product.id = productId;
  return product;
}

void LocalStore::Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) {
  ++initializeCalls;
  // Only the address is kept, so the listener must outlive every Poll that may deliver to it.
  listener_ = &listener;
  registeredProductIds = consumableProductIds;
  if (!initSucceeds) {
    Later(1, [](IStoreListener& l) { l.OnInitializeFailed("the store is not available"); });
    return;
  }
  Later(1, [this](IStoreListener& l) {
    // Must precede the loop below, because FindProduct returns null until the store is
    // initialised.
    initialized_ = true;
    std::vector<StoreProduct> known;
    for (const std::string& id : registeredProductIds) {
      // Registered ids that the catalogue lacks are simply left out of the answer.
      if (const StoreProduct* p = FindProduct(id)) known.push_back(*p);
    }
    // Comes before the old purchases, so the listener knows the products by the time it has to
    // process them.
    l.OnInitialized(known);
    // Paid but never confirmed: a store reports these again at every start, whatever they are.
    LoadPending();
    // A copy, because the listener may confirm inside ProcessPurchase, which erases from pending_
    // during the loop.
    const std::vector<PendingTransaction> again = pending_;
    for (const PendingTransaction& t : again) {
      l.ProcessPurchase({ProductOrId(t.productId), t.transactionId, LocalReceipt(t)});
    }
  });
}

void LocalStore::InitiatePurchase(const std::string& productId) {
  // An early purchase still gets an answer, a failure one poll later, so the caller is not left
  // waiting.
  if (!initialized_) {
    Reply(productId, Outcome::Unavailable, 1);
    return;
  }
  if (showInWindow) {
    ShowDialog(productId);
    return;
  }
  // With the script used up, the default values of Script decide the outcome.
  Script next;
  if (!script.empty()) {
    next = script.front();
    script.pop_front();
  }
  Reply(productId, next.outcome, next.afterFrames);
}

void LocalStore::Reply(const std::string& productId, Outcome outcome, int frames) {
  const StoreProduct product = ProductOrId(productId);
  switch (outcome) {
    case Outcome::Succeed:
      Later(frames, [this, product](IStoreListener& l) {
        // The transaction comes into being when the answer is due, not when the purchase is asked
        // for. It is saved before the listener hears of it, so if the program stops in between,
        // the next Initialize reports it again.
        PendingTransaction t{product.id, NewTransactionId()};
        pending_.push_back(t);
        SavePending();
        l.ProcessPurchase({product, t.transactionId, LocalReceipt(t)});
      });
      return;
    case Outcome::Cancel:
      Later(frames, [product](IStoreListener& l) { l.OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled); });
      return;
    case Outcome::Decline:
      Later(frames,
            [product](IStoreListener& l) { l.OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined); });
      return;
    case Outcome::Unavailable: {
      // Decided now rather than at delivery, so an initialisation that completes in between does
      // not alter the reason.
      const PurchaseFailureReason reason = initialized_ ? PurchaseFailureReason::ProductUnavailable
                                                        : PurchaseFailureReason::PurchasingUnavailable;
      Later(frames, [product, reason](IStoreListener& l) { l.OnPurchaseFailed(product, reason); });
      return;
    }
    case Outcome::Deferred:
      // Held until ApproveHeld completes it. Deferred tells the listener about the wait, while
      // NeverAnswer below says nothing and leaves the listener to its own time limit.
      held_.push_back(productId);
      Later(frames, [product](IStoreListener& l) { l.OnPurchaseDeferred(product); });
      return;
    case Outcome::NeverAnswer:
      held_.push_back(productId);
      return;
  }
}

void LocalStore::RestoreTransactions() {
  ++restoreCalls;
  Later(1, [](IStoreListener& l) { l.OnTransactionsRestored(true); });
}

void LocalStore::ApproveHeld() {
  std::vector<std::string> held;
  // Emptying the list first means each held purchase is approved once, even if this is called
  // again before the answers are delivered.
  held.swap(held_);
  for (const std::string& id : held) Reply(id, Outcome::Succeed, 1);
}

const StoreProduct* LocalStore::FindProduct(const std::string& productId) const {
  // The returned pointer refers into products, so it must not be kept beyond a change to that map.
  if (!initialized_) return nullptr;
  auto it = products.find(productId);
  return it == products.end() ? nullptr : &it->second;
}

void LocalStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
  confirmedTransactions.push_back(purchase.transactionId);
  // The confirmation is recorded in any case, but the file is rewritten only if an entry really
  // went, so confirming twice costs no second write.
  const auto before = pending_.size();
  std::erase_if(pending_, [&](const PendingTransaction& t) { return t.transactionId == purchase.transactionId; });
  if (pending_.size() != before) SavePending();
}

void LocalStore::Poll() {
  // Asked every frame; most frames have nothing queued, and the swap's empty queue allocates.
  if (listener_ == nullptr || answers_.empty()) return;
  // Answers queued by a listener while this runs wait for the next poll.
  std::deque<QueuedAnswer> queued;
  queued.swap(answers_);
  for (QueuedAnswer& a : queued) {
    // With 3 frames the first two polls leave 2 and 1 and queue the answer again; the third
    // reaches 0 and delivers it.
    if (--a.framesLeft > 0) {
      answers_.push_back(std::move(a));
      continue;
    }
    a.deliver(*listener_);
  }
}

void LocalStore::ShowDialog(const std::string& productId) {
  // A second purchase replaces the first's question, as it replaces the manager's handlers.
  CloseDialog();
  dialogProduct_ = productId;
  const StoreProduct product = ProductOrId(productId);
  engine::Entity& canvas = overlay::MakeCanvas("LocalStorePurchase", DIALOG_SORTING_ORDER);
  // Nothing under the question takes a click while it is open.
  engine::Entity& blocker = overlay::MakePanel(canvas.GetTransform(), "Blocker", {0.5f, 0.5f}, {0, 0}, {0, 0},
                                               engine::Color{0, 0, 0, 0.55f});
  // Anchors in opposite corners with a size of zero stretch the panel over the whole canvas.
  blocker.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  engine::Entity& frame = Framed(canvas.GetTransform(), "Frame", "popup_frame", {0.5f, 0.5f}, FRAME_SIZE, {0, 0});
  engine::Entity& ribbon = Framed(frame.GetTransform(), "TitleBar", "popup_ribbon", {0.5f, 1}, RIBBON_SIZE, {0, -6});
  overlay::MakeLabel(ribbon.GetTransform(), "Title", CONFIRM_TEXT, 25).bold = true;

  engine::Entity& id = overlay::MakePanel(frame.GetTransform(), "ProductId", {0.5f, 0.5f}, {540, 80}, {0, 90},
                                          engine::Color{0, 0, 0, 0});
  engine::Text& idText = overlay::MakeLabel(id.GetTransform(), "Text", product.id, 34);
  idText.color = MESSAGE_COLOUR;
  engine::Entity& price = overlay::MakePanel(frame.GetTransform(), "Price", {0.5f, 0.5f}, {540, 90}, {0, -10},
                                             engine::Color{0, 0, 0, 0});
  engine::Text& priceText = overlay::MakeLabel(
      price.GetTransform(), "Text", product.localizedPriceString.empty() ? "?" : product.localizedPriceString, 52);
  priceText.bold = true;
  priceText.color = MESSAGE_COLOUR;

  // A click may come when the store is already gone, so the buttons hold no owning pointer. This
  // needs the store to be owned by a shared_ptr; otherwise the weak pointer is empty and the
  // buttons do nothing.
  const std::weak_ptr<LocalStore> weak = weak_from_this();
  struct ButtonSpec {
    const char* name;
    const char* label;
    const char* art;
    float x;
    Choice choice;
  };
  const ButtonSpec buttons[] = {
      {"Button_Decline", "Decline", "popup_button_no", -BUTTON_GAP_X, Choice::Decline},
      {"Button_Cancel", "Cancel", "popup_button_no", 0, Choice::Cancel},
      {"Button_Buy", "Buy", "popup_button_ok", BUTTON_GAP_X, Choice::Buy},
  };
  for (const ButtonSpec& b : buttons) {
    engine::Entity& e = Framed(frame.GetTransform(), b.name, b.art, {0.5f, 0.5f}, BUTTON_SIZE, {b.x, BUTTON_Y});
    auto& button = e.AddComponent<engine::Button>();
    overlay::MakeLabel(e.GetTransform(), "Label", b.label, 34).bold = true;
    const Choice choice = b.choice;
    button.onClick.AddListener([weak, choice] {
      if (auto s = weak.lock()) s->ChooseInDialog(choice);
    });
  }
  dialog_ = &canvas;
}

void LocalStore::CloseDialog() {
  if (engine::Entity* d = dialog_.Get()) {
    // Hidden at once as well as destroyed, so it disappears even if the removal itself takes
    // effect later.
    d->SetActive(false);
    engine::Object::Destroy(d);
  }
  dialog_ = {};
}

void LocalStore::ChooseInDialog(Choice choice) {
  // Once a choice has closed the dialog, a second click finds it empty and is ignored, so one
  // question gets one answer.
  if (dialog_.Get() == nullptr) return;
  CloseDialog();
  const Outcome outcome = choice == Choice::Buy      ? Outcome::Succeed
                          : choice == Choice::Cancel ? Outcome::Cancel
                                                     : Outcome::Decline;
  // CloseDialog leaves dialogProduct_ alone, so it still names the product here. The reply goes
  // through the queue like a scripted one.
  Reply(dialogProduct_, outcome, 1);
}

}  // namespace game
