package wimblet;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.function.Function;

/**
 * The host application's core. Every host class forwards to a service installed here, so one set of classes serves
 * the desktop (services that do the work) and the tests (services that record each call and answer from a script).
 *
 * <p>The library is single-threaded: its callbacks touch scenes directly and nothing in it is locked. So host threads
 * never call a native method themselves; they {@link #post} the call, and the engine thread runs the queue once per
 * frame, right before the frame native ({@link GlanportRenderer#onDrawFrame}).
 */
public final class Host {
    private static final Map<Class<?>, Object> services = new ConcurrentHashMap<>();
    private static final ConcurrentLinkedQueue<Runnable> engineQueue = new ConcurrentLinkedQueue<>();
    private static volatile Function<Class<?>, Object> fallbackFactory;

    private Host() {}

    /** Loads the native library through this class, so its native methods bind to the host's class loader. */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    public static <T> void install(Class<T> kind, T service) {
        services.put(kind, service);
    }

    /** Makes a service for every kind that has none installed (the recording services use this). */
    public static void installFallback(Function<Class<?>, Object> factory) {
        fallbackFactory = factory;
    }

    public static void uninstallAll() {
        services.clear();
        fallbackFactory = null;
    }

    /** The installed service of a kind; a host class without one fails its call, which the library survives. */
    public static <T> T service(Class<T> kind) {
        Object service = services.get(kind);
        if (service == null && fallbackFactory != null) {
            service = services.computeIfAbsent(kind, fallbackFactory);
        }
        if (service == null) {
            throw new IllegalStateException("no service installed for " + kind.getName());
        }
        return kind.cast(service);
    }

    /** Queues work for the engine thread; safe from any thread. */
    public static void post(Runnable work) {
        engineQueue.add(work);
    }

    /**
     * Runs, on the engine thread, the work queued before this call. Work queued while draining waits for the next
     * frame, so a callback that posts again cannot keep a frame from ending. One failing item does not stop the rest.
     *
     * @return how many items ran
     */
    public static int drainQueue() {
        List<Runnable> batch = new ArrayList<>();
        for (Runnable work = engineQueue.poll(); work != null; work = engineQueue.poll()) {
            batch.add(work);
        }
        for (Runnable work : batch) {
            try {
                work.run();
            } catch (RuntimeException | Error failure) {
                System.err.println("Host: queued work failed: " + failure);
            }
        }
        return batch.size();
    }

    public static int pendingWork() {
        return engineQueue.size();
    }
}
