package wimblet.desktop;

import java.util.ArrayList;
import java.util.List;
import wimblet.KivGameWebLog;

/** Usage events as JSON lines in weblog.jsonl: {"call":"sendLog","event":{"name":..., "args":{...}}}. */
public final class DesktopWebLog implements KivGameWebLog.Service {
    private final ActivityLog log;
    private final List<String[]> pending = new ArrayList<>();

    public DesktopWebLog(DesktopConfig config) {
        this.log = new ActivityLog(config.dataDir().resolve("weblog.jsonl"), "KivGameWebLog");
    }

    @Override
    public synchronized void addLogArgs(String key, String value) {
        pending.add(new String[] {key, value});
    }

    /** The collected arguments leave with this event and are gone afterwards, as the next event has its own. */
    @Override
    public synchronized void sendLog(String event) {
        StringBuilder json = new StringBuilder("{\"name\":").append(Json.quote(event)).append(",\"args\":{");
        for (int i = 0; i < pending.size(); i++) {
            String[] pair = pending.get(i);
            json.append(i == 0 ? "" : ",").append(Json.quote(String.valueOf(pair[0]))).append(':')
                    .append(Json.quote(pair[1]));
        }
        pending.clear();
        log.recordRaw("sendLog", "event", json.append("}}").toString());
    }
}
