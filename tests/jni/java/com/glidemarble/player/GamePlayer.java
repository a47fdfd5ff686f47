// The desktop stand-in for the game's Java player class: it holds the host SDK object in a static
// field, as the Android activity class does, and declares the native method reports go through.
package com.glidemarble.player;

import com.glidemarble.testhost.TestAdHost;

public final class GamePlayer {
    public static Object currentActivity = new TestAdHost();

    private GamePlayer() {}

    // Bound by the engine at start-up; may be called from any Java thread.
    public static native void sendMessage(String objectName, String handlerName, String message);
}
