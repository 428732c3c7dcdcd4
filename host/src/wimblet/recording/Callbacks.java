package wimblet.recording;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import wimblet.Host;

/**
 * Lets a test make the host deliver any native callback the way the host does: queued for the engine thread and run
 * when the test drains the queue. Arguments are texts converted to the native method's parameter types.
 */
public final class Callbacks {
    private Callbacks() {}

    /**
     * @param classPath the host class, slash- or dot-separated
     * @param nativeMethod the name of its static native method
     * @param args one text per parameter (null for a null string)
     */
    public static void post(String classPath, String nativeMethod, String[] args) throws ReflectiveOperationException {
        Method method = findNative(Class.forName(classPath.replace('/', '.')), nativeMethod);
        Class<?>[] types = method.getParameterTypes();
        if (types.length != args.length) {
            throw new IllegalArgumentException(nativeMethod + " takes " + types.length + " arguments");
        }
        Object[] values = new Object[args.length];
        for (int i = 0; i < args.length; i++) {
            values[i] = TextCodec.parse(args[i], types[i]);
        }
        method.setAccessible(true);
        Host.post(() -> invoke(method, values));
    }

    private static Method findNative(Class<?> hostClass, String name) throws NoSuchMethodException {
        for (Method method : hostClass.getDeclaredMethods()) {
            int modifiers = method.getModifiers();
            if (method.getName().equals(name) && Modifier.isNative(modifiers) && Modifier.isStatic(modifiers)) {
                return method;
            }
        }
        throw new NoSuchMethodException(hostClass.getName() + "." + name);
    }

    private static void invoke(Method method, Object[] values) {
        try {
            method.invoke(null, values);
        } catch (IllegalAccessException | InvocationTargetException failure) {
            throw new IllegalStateException("callback " + method.getName() + " failed", failure);
        }
    }
}
