function FindProxyForURL(url, host) {
  if (isPlainHostName(host) || dnsDomainIs(host, ".intranet.test") ||
      localHostOrDomainIs(host, "www.morvane.com"))
    return "DIRECT";
  if (isInNet(host, "10.0.0.0", "255.0.0.0") || isInNet(dnsResolve(host), "127.0.0.0", "255.0.0.0"))
    return "DIRECT";
  if (shExpMatch(url, "https://*.morvane.com/*") && isResolvable(host))
    return "PROXY secure.proxy.test:8443; DIRECT";
  if (weekdayRange("MON", "FRI") && timeRange(8, 18) && dateRange("JAN", "DEC"))
    return "PROXY office.proxy.test:3128; PROXY backup.proxy.test:3128";
  if (dnsDomainLevels(host) > 2 && myIpAddress() != "127.0.0.1")
    alert("far away: " + host);
  return "PROXY home.proxy.test:8080";
}
