package wimblet.recording;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/** Reflection over the host classes, so tests can check each declares exactly what the library calls. */
public final class HostContract {
    private HostContract() {}

    /**
     * How a class declares a static method of that JNI signature: "public static", "static native" (for the natives
     * the library exports), "other" for any other declaration, "missing" when there is none.
     */
    public static String staticMethodKind(String classPath, String name, String signature) {
        Class<?> hostClass;
        try {
            hostClass = Class.forName(classPath.replace('/', '.'));
        } catch (ClassNotFoundException missing) {
            return "missing";
        }
        for (Method method : hostClass.getDeclaredMethods()) {
            if (!method.getName().equals(name) || !signatureOf(method).equals(signature)) {
                continue;
            }
            int modifiers = method.getModifiers();
            if (!Modifier.isStatic(modifiers)) {
                return "other";
            }
            if (Modifier.isNative(modifiers)) {
                return "static native";
            }
            return Modifier.isPublic(modifiers) ? "public static" : "other";
        }
        return "missing";
    }

    static String signatureOf(Method method) {
        StringBuilder signature = new StringBuilder("(");
        for (Class<?> type : method.getParameterTypes()) {
            signature.append(descriptorOf(type));
        }
        return signature.append(')').append(descriptorOf(method.getReturnType())).toString();
    }

    private static String descriptorOf(Class<?> type) {
        if (type.isArray()) {
            return "[" + descriptorOf(type.getComponentType());
        }
        if (type == void.class) {
            return "V";
        }
        if (type == boolean.class) {
            return "Z";
        }
        if (type == byte.class) {
            return "B";
        }
        if (type == char.class) {
            return "C";
        }
        if (type == short.class) {
            return "S";
        }
        if (type == int.class) {
            return "I";
        }
        if (type == long.class) {
            return "J";
        }
        if (type == float.class) {
            return "F";
        }
        if (type == double.class) {
            return "D";
        }
        return "L" + type.getName().replace('.', '/') + ";";
    }
}
