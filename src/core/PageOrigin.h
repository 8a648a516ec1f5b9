#pragma once

#include <QString>

// Where a page comes from, which decides what it may ask of the wizard: only
// the wizard's own pages get their handlers, only the registration service's
// pages are read as its answers, and a page from anywhere else steers nothing.
enum class PageOrigin {
    Wizard,  // a file inside the pages' folder of the resource folder
    Service, // the registration host, over https (or http when the service's address is http)
    Web,     // anything else, a file elsewhere included
};

// The origin of url. pagesFolder is the folder of the wizard's pages
// ("<resource folder>/Webdepot/"), serviceUrl the registration service's
// start address. Decided on the parsed URL: its scheme, host and (for a file)
// its folder after links and ".." are resolved, never on how it is spelled.
PageOrigin pageOrigin(const QString &url, const QString &pagesFolder, const QString &serviceUrl);
