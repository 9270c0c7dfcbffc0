// The purchase road of the host bridge: the request, the host's answer, the one credit rule and the
// second report of a bought key.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerHeart.h"
#include "Network/ManagerPlant.h"
#include "eng/host/host_seam.h"
#include "eng/log.h"

namespace {

// Id of the purchase report on the game server.
constexpr int kPurchaseReport = 21;
// Requests never answered (a cancelled store purchase) are forgotten beyond this many.
constexpr std::size_t kRememberedRequests = 16;
// The store product of a gate's key; its second report carries the gate.
constexpr const char* kKeyProduct = "fullkey";
constexpr int kKeyCount = 3;
constexpr int kTopPotLevel = 6;

struct ProductCredit {
  const char* productId;
  int hearts;
  int coins;
  int foodItems;
};

// Products credited without a context, and what each gives.
constexpr ProductCredit kCredits[] = {
    {"heart_buy_0", 5, 0, 0},    {"heart_buy_1", 11, 0, 0},  {"heart_buy_2", 30, 0, 0},  {"heart_buy_3", 70, 0, 0},
    {"shopitem1", 0, 5000, 0},   {"shopitem2", 0, 25500, 0}, {"shopitem3", 0, 52000, 0}, {"shopitem4", 0, 160000, 0},
    {"shopitem5", 0, 275000, 0}, {"item5", 0, 0, 3},
};

// The pot 0-2 that "plant<pot>_up5" or "plant<pot>_up6" names, or -1 for any other id.
int potOfUpgrade(const std::string& productId) {
  if (productId.size() != 10 || productId.compare(0, 5, "plant") != 0 || productId.compare(6, 3, "_up") != 0) return -1;
  const char pot = productId[5];
  const char level = productId[9];
  if (pot < '0' || pot > '2' || (level != '5' && level != '6')) return -1;
  return pot - '0';
}

void setReportFields(const std::string& productId, const std::string& orderId) {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("facebook_id", UserData::getInstance()->getUserID()->c_str());
  server->setClientDataWithID("billing_type", productId.c_str());
  server->setClientDataWithID("order_id", orderId.c_str());
}

}  // namespace

void JniAndroid::requestBuyItem(eng::Object* target, Selector selector, const char* productId, int context) {
  const std::string product = productId ? productId : "";
  setListener(target, std::move(selector));
  if (requests_.size() == kRememberedRequests) requests_.erase(requests_.begin());
  requests_.push_back({product, context});
  eng::HostSeam::callOnActivity(kActivityClass, "Buy", "(Ljava/lang/String;)V", {product});
}

int JniAndroid::takeRequestContext(const std::string& productId) {
  // The latest request of the product: an earlier one of the same product was cancelled in the
  // store and never answered.
  auto it = std::find_if(requests_.rbegin(), requests_.rend(),
                         [&](const PurchaseRequest& r) { return r.productId == productId; });
  if (it == requests_.rend()) return kNoContext;
  const int context = it->context;
  requests_.erase(std::next(it).base());
  return context;
}

void JniAndroid::reciveBuyItem(eng::Text* productId, eng::Text* orderId) {
  const std::string product = productId ? productId->str() : std::string();
  const std::string order = orderId ? orderId->str() : std::string();
  if (product != kUnreportedProduct) {
    setReportFields(product, order);
    ManagerGameServer::sharedManager()->requestSeverWithID(kPurchaseReport, nullptr);
  }
  const int context = takeRequestContext(product);
  // Credited here, once, whoever listens: a listener that has gone, or one that asked for another
  // product, cannot lose the purchase or take it as something else.
  const bool credited = creditPurchase(product, context);
  if (credited && product == kKeyProduct) keyReports_.push_back({product, order, context});
  if (!hasListener()) {
    eng::log("JniAndroid: purchase %s (order %s) with no listener waiting; nothing handed over", product.c_str(),
             order.c_str());
    sendKeyReport(nullptr);
    return;
  }
  eng::ObjectArray* pair = eng::ObjectArray::create();
  pair->add(eng::Text::create(product));
  pair->add(eng::Text::create(order));
  setResult(pair);
  scheduleHandOver();
}

bool JniAndroid::creditPurchase(const std::string& productId, int context) {
  UserData* user = UserData::getInstance();
  for (const ProductCredit& credit : kCredits) {
    if (productId != credit.productId) continue;
    if (credit.hearts > 0) ManagerHeart::sharedManagerHeart()->addHeart(credit.hearts);
    if (credit.coins > 0) user->setcoin(user->getcoin() + credit.coins);
    if (credit.foodItems > 0) user->setitem5(user->getitem5() + credit.foodItems);
    eng::log("JniAndroid: purchase %s credited", productId.c_str());
    return true;
  }
  if (productId == kKeyProduct) {
    if (context < 0 || context >= UserData::kGates) {
      eng::log("JniAndroid: purchase %s names no key gate (%d); nothing credited", productId.c_str(), context);
      return false;
    }
    user->setKeyCount(context, kKeyCount);
    eng::log("JniAndroid: purchase %s credited to gate %d", productId.c_str(), context);
    return true;
  }
  const int named = potOfUpgrade(productId);
  if (named >= 0) {
    const int pot = context >= 0 && context < UserData::kPots ? context : named;
    ManagerPlant* farm = ManagerPlant::sharedManagerPlant();
    const int level = farm->getPot(pot);
    if (level >= kTopPotLevel) {
      eng::log("JniAndroid: purchase %s finds pot %d at the top level; nothing credited", productId.c_str(), pot);
      return false;
    }
    farm->setPot(pot, level + 1);
    eng::log("JniAndroid: purchase %s credited to pot %d", productId.c_str(), pot);
    return true;
  }
  eng::log("JniAndroid: purchase %s is no product of the game; nothing credited", productId.c_str());
  return false;
}

bool JniAndroid::sendKeyReport(ManagerGameServerDelegate* listener) {
  if (keyReports_.empty()) return false;
  // The listener may start another purchase while it hears of this report.
  std::vector<KeyReport> reports = std::move(keyReports_);
  keyReports_.clear();
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  for (const KeyReport& report : reports) {
    setReportFields(report.productId, report.orderId);
    char gate[16];
    std::snprintf(gate, sizeof gate, "%d", report.gate);
    server->setClientDataWithID("keystage_no", gate);
    server->requestSeverWithID(kPurchaseReport, listener);
  }
  return true;
}
