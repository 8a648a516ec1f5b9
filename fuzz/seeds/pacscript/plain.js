var answer = "PROXY p.test:80";
function FindProxyForURL(url, host) { return timeRange(0, 0, 0, 23, 59, 59, "GMT") ? answer : null; }
