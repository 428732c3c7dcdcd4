package wimblet.recording;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import wimblet.Host;

/**
 * Recording services for tests: once installed, every host service kind is served by a proxy that records each call
 * as "HostClass.method(arg, ...)" and answers from a script set per host class and method: one value, a sequence of
 * values (the last one repeats), or a failure (the call throws). Without a script a call answers the Java zero value,
 * except that the property store can be asked to keep what is set ({@link #storeProperties}): a scene that writes a
 * key and reads it back then sees its own value, as on a device. A call of a method the service kind implements by
 * default (a batch of single calls) is recorded as made; without a script of its own it answers what its single calls
 * answer, which are not recorded, since the library made only the one call.
 */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Script> scripts = new ConcurrentHashMap<>();
    private static final Map<String, String> storedProperties = new ConcurrentHashMap<>();
    private static volatile boolean storingProperties;
    /** Inside a default method's own calls, which the library did not make. */
    private static final ThreadLocal<Boolean> insideDefault = ThreadLocal.withInitial(() -> false);

    private static final class Script {
        final String[] values;
        final boolean fails;
        int next;

        Script(String[] values, boolean fails) {
            this.values = values;
            this.fails = fails;
        }

        synchronized String take() {
            String value = values[Math.min(next, values.length - 1)];
            next++;
            return value;
        }
    }

    private Recorder() {}

    /** Installs the recording services in place of every service, with no calls and no scripts. */
    public static void install() {
        Host.uninstallAll();
        reset();
        Host.installFallback(Recorder::serviceFor);
    }

    public static void reset() {
        synchronized (calls) {
            calls.clear();
        }
        scripts.clear();
        storingProperties = false;
        storedProperties.clear();
    }

    /**
     * Makes KivGameProperty keep the values set through it (starting empty): an unscripted getter answers the value
     * last set under its key, else the caller's default. Scripted getters still answer from their script.
     */
    public static void storeProperties(boolean on) {
        storedProperties.clear();
        storingProperties = on;
    }

    public static String[] calls() {
        synchronized (calls) {
            return calls.toArray(new String[0]);
        }
    }

    /** Scripts the answers; null entries answer null. */
    public static void answer(String hostClass, String method, String[] values) {
        if (values.length == 0) {
            scripts.remove(hostClass + "." + method);
            return;
        }
        scripts.put(hostClass + "." + method, new Script(values.clone(), false));
    }

    public static void answerThrow(String hostClass, String method) {
        scripts.put(hostClass + "." + method, new Script(new String[] {null}, true));
    }

    private static Object serviceFor(Class<?> kind) {
        String hostClass = kind.getEnclosingClass() != null ? kind.getEnclosingClass().getSimpleName() : kind.getSimpleName();
        InvocationHandler handler = (proxy, method, args) -> handle(hostClass, proxy, method, args);
        return Proxy.newProxyInstance(kind.getClassLoader(), new Class<?>[] {kind}, handler);
    }

    private static Object handle(String hostClass, Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals":
                    return proxy == args[0];
                case "hashCode":
                    return System.identityHashCode(proxy);
                default:
                    return "recording " + hostClass;
            }
        }
        String name = hostClass + "." + method.getName();
        if (!insideDefault.get()) {
            record(name, args);
        }
        Script script = scripts.get(name);
        if (script == null && method.isDefault()) {
            return answerByDefault(proxy, method, args);
        }
        if (script == null && storingProperties && hostClass.equals("KivGameProperty") && args != null
                && args.length == 2 && args[0] instanceof String) {
            return storedProperty(method, (String) args[0], args[1]);
        }
        if (script == null) {
            return TextCodec.zeroOf(method.getReturnType());
        }
        if (script.fails) {
            throw new IllegalStateException("scripted failure of " + name);
        }
        Object value = TextCodec.parse(script.take(), method.getReturnType());
        return value == null ? TextCodec.zeroOf(method.getReturnType()) : value;
    }

    private static Object answerByDefault(Object proxy, Method method, Object[] args) {
        boolean outermost = !insideDefault.get();
        insideDefault.set(true);
        try {
            return InvocationHandler.invokeDefault(proxy, method, args);
        } catch (RuntimeException | Error failure) {
            throw failure;
        } catch (Throwable checked) {
            throw new IllegalStateException(checked);
        } finally {
            if (outermost) {
                insideDefault.set(false);
            }
        }
    }

    private static Object storedProperty(Method method, String key, Object value) {
        if (method.getName().startsWith("set")) {
            storedProperties.put(key, String.valueOf(value));
            return null;
        }
        String stored = storedProperties.get(key);
        if (stored == null) {
            return value;
        }
        if (method.getReturnType() == String.class) {
            return stored;
        }
        Object parsed = TextCodec.parse(stored, method.getReturnType());
        return parsed == null ? value : parsed;
    }

    private static void record(String name, Object[] args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; args != null && i < args.length; i++) {
            line.append(i == 0 ? "" : ", ").append(TextCodec.describe(args[i]));
        }
        line.append(')');
        synchronized (calls) {
            calls.add(line.toString());
        }
    }
}
