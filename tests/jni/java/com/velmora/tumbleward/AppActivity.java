package com.velmora.tumbleward;

// Test host for the JNI backend of the host seam: one method of each signature kind the game uses,
// methods that throw, and the three native entry points of the game library. Every call leaves its
// description for lastCall(); tests/engine/host/native_test_host.cpp is its native twin.
public class AppActivity {
    private static final AppActivity activity = new AppActivity();
    private static String last = "";

    private static synchronized void note(String call) { last = call; }

    private static String joined(Object[] texts) {
        StringBuilder out = new StringBuilder();
        out.append(texts.length).append(':');
        for (int i = 0; i < texts.length; ++i) {
            if (i > 0) out.append('|');
            out.append((String) texts[i]);
        }
        return out.toString();
    }

    // Loads the game library the way the real host does; the JVM then runs its JNI_OnLoad.
    public static void loadGame(String path) { System.load(path); }

    public static synchronized String lastCall() {
        String call = last;
        last = "";
        return call;
    }

    public static Object activityPointer() { note("activityPointer"); return activity; }
    public static void ping() { note("ping"); }
    public static void takeInt(int n) { note("takeInt " + n); }
    public static void takeBool(boolean b) { note("takeBool " + b); }
    public static void takeOne(String a) { note("takeOne " + a); }
    public static void takeTwo(String a, String b) { note("takeTwo " + a + "|" + b); }
    public static void takeThree(String a, String b, String c) { note("takeThree " + a + "|" + b + "|" + c); }
    public static void takeArray(Object[] texts) { note("takeArray " + joined(texts)); }
    public static void takeLong(long n) { note("takeLong " + n); }
    public static String getOSversion() { note("getOSversion"); return "test-os"; }
    public static String echo(String text) { note("echo"); return text; }
    public static String nothing() { note("nothing"); return null; }
    public static void boom() { note("boom"); throw new IllegalStateException("boom"); }
    public static String boomText() { note("boomText"); throw new IllegalStateException("boomText"); }

    public void showAd() { note("showAd"); }
    public void setScore(int n) { note("setScore " + n); }
    public void togglePushAlert(boolean on) { note("togglePushAlert " + on); }
    public void Buy(String productId) { note("Buy " + productId); }
    public void pushMessage(String a, String b) { note("pushMessage " + a + "|" + b); }
    public void onBackupData(String url, String file, String user) { note("onBackupData " + url + "|" + file + "|" + user); }
    public void onPost(Object[] texts) { note("onPost " + joined(texts)); }
    public String getGameVersion() { note("getGameVersion"); return "9.8.7"; }
    public Object self() { note("self"); return this; }
    public void instanceBoom() { note("instanceBoom"); throw new IllegalStateException("instanceBoom"); }

    // The game library's entry points.
    public static native void reciveBuyItem(String productId, String orderId);
    public static native void setUserId(String userId);
    public static native void reciveBackupSuccess(String result);

    // Calls the three entry points from a new Java thread, as a device's store and log-in do:
    // texts are product id, order id, user id, backup result.
    public static void answerFromHostThread(Object[] texts) throws InterruptedException {
        Thread host = new Thread(() -> {
            reciveBuyItem((String) texts[0], (String) texts[1]);
            setUserId((String) texts[2]);
            reciveBackupSuccess((String) texts[3]);
        }, "host-answers");
        host.start();
        host.join();
    }
}
