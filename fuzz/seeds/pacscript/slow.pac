function FindProxyForURL(url, host) {
  var n = 0;
  for (var i = 0; i < 1000; ++i) n += dnsDomainLevels(host + i);
  if (isResolvable("gone.slow") || dnsResolve("never.none"))
    return "PROXY a.test:1";
  return weekdayRange("SAT", "GMT") ? "DIRECT" : "SOCKS s.test:1080; HTTPS h.test:443";
}
