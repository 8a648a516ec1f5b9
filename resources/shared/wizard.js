/*
 * Pellomar registration pages: the behaviour every page of every language
 * shares. Plain ES5 for the embedded browser. Page texts live in the pages;
 * only country data (names, offices, states) lives here, in each language.
 *
 * What the pages know about the run comes from "wzeregconfdata.js", which the
 * wizard writes into the folder named by the page's "p" query parameter.
 */
var WZ = (function () {
    'use strict';

    var lang = (document.documentElement.getAttribute('lang') || 'en').substring(0, 2);

    // ----- Text helpers -------------------------------------------------

    function fromCodePoint(code) {
        if (code < 0x10000)
            return String.fromCharCode(code);
        code -= 0x10000;
        return String.fromCharCode(0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF));
    }

    function hexByteAt(text, i) {
        if (text.charAt(i) !== '%')
            return -1;
        var hex = text.substr(i + 1, 2);
        return /^[0-9a-fA-F]{2}$/.test(hex) ? parseInt(hex, 16) : -1;
    }

    // A run of %xx escapes that is the UTF-8 form of a character from U+0100
    // on: {code, length}, else null.
    function utf8SequenceAt(text, i) {
        var lead = hexByteAt(text, i), more, code, least, k, b;
        if (lead >= 0xC4 && lead <= 0xDF) {
            more = 1; code = lead & 0x1F; least = 0x100;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2; code = lead & 0x0F; least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3; code = lead & 0x07; least = 0x10000;
        } else {
            return null;
        }
        for (k = 1; k <= more; k++) {
            b = hexByteAt(text, i + 3 * k);
            if (b < 0x80 || b > 0xBF)
                return null;
            code = code * 64 + (b & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return null;
        return { code: code, length: 3 * (more + 1) };
    }

    // The wizard writes every character below 256 as one %xx (never UTF-8)
    // and leaves the others as they are; the browser then escapes those
    // others as UTF-8. So a %xx run that spells one character from U+0100 on
    // in UTF-8 is that character, and any other %xx is the character of that
    // code. "+" is a plus sign, not a blank.
    function decodePageParameter(text) {
        var out = '', i = 0, sequence, b;
        while (i < text.length) {
            sequence = utf8SequenceAt(text, i);
            if (sequence) {
                out += fromCodePoint(sequence.code);
                i += sequence.length;
                continue;
            }
            b = hexByteAt(text, i);
            if (b >= 0) {
                out += String.fromCharCode(b);
                i += 3;
                continue;
            }
            out += text.charAt(i);
            i += 1;
        }
        return out;
    }

    // The generated scripts write a double quote, a backslash and line breaks
    // of a value as numeric character references; they show again as the
    // characters, and a value is only ever put into the page as text.
    function decodeReferences(text) {
        return text.replace(/&#([xX][0-9a-fA-F]{1,6}|[0-9]{1,7});/g, function (whole, number) {
            var code = /^[xX]/.test(number) ? parseInt(number.substring(1), 16) : parseInt(number, 10);
            if (!(code > 0 && code <= 0x10FFFF) || (code >= 0xD800 && code <= 0xDFFF))
                return whole;
            return fromCodePoint(code);
        });
    }

    // ----- The page's query and the generated scripts --------------------

    function rawQueryValue(name) {
        var query = window.location.search.replace(/^\?/, ''), parts, i, eq;
        if (!query)
            return null;
        parts = query.split('&');
        for (i = 0; i < parts.length; i++) {
            eq = parts[i].indexOf('=');
            if ((eq < 0 ? parts[i] : parts[i].substring(0, eq)) === name)
                return eq < 0 ? '' : parts[i].substring(eq + 1);
        }
        return null;
    }

    function tempFolder() {
        var raw = rawQueryValue('p'), folder;
        if (raw === null || raw === '')
            return null;
        folder = decodePageParameter(raw);
        return /[\\\/]$/.test(folder) ? folder : folder + '/';
    }

    // A file URL for a native path, Windows or POSIX.
    function fileUrl(path) {
        var segments = path.replace(/\\/g, '/').split('/'), i, joined;
        for (i = 0; i < segments.length; i++) {
            if (!(i === 0 && /^[A-Za-z]:$/.test(segments[i])))
                segments[i] = encodeURIComponent(segments[i]);
        }
        joined = segments.join('/');
        if (joined.substring(0, 2) === '//')
            return 'file:' + joined;
        return joined.charAt(0) === '/' ? 'file://' + joined : 'file:///' + joined;
    }

    // Writes a script element for a generated file of the temporary folder;
    // called while the page is being parsed, so the script runs right there.
    function includeGenerated(name) {
        var folder = tempFolder();
        if (folder === null)
            return false;
        document.write('<script src="' + fileUrl(folder + name).replace(/"/g, '%22') +
                       '"><\/script>');
        return true;
    }

    // A variable of the page-configuration script, decoded; '' when missing.
    function value(name) {
        var v = window[name];
        return typeof v === 'string' ? decodeReferences(v) : '';
    }

    // ----- Country data ---------------------------------------------------

    var OFFICES = {
        us: {
            email: 'register.us@morvane.com', fax: '+1 503 555 0199', phone: '+1 503 555 0142',
            mail: ['Morvane Inc.', 'Customer Registration', '1200 NW Harbor Way, Suite 400',
                   'Portland, OR 97209', { en: 'USA', de: 'USA' }]
        },
        eu: {
            email: 'register.eu@morvane.com', fax: '+49 40 66969 199', phone: '+49 40 66969 142',
            mail: ['Morvane GmbH', 'Kundenregistrierung', 'Speicherstra\u00dfe 12', '20457 Hamburg',
                   { en: 'Germany', de: 'Deutschland' }]
        },
        uk: {
            email: 'register.eu@morvane.com', fax: '+44 20 7946 0199', phone: '+44 20 7946 0142',
            mail: ['Morvane UK Ltd.', '20 Fitzroy Street', 'London W1T 4BJ',
                   { en: 'United Kingdom', de: 'Vereinigtes K\u00f6nigreich' }],
            register: 'eu'
        },
        jp: {
            email: 'register.jp@morvane.com', fax: '+81 3 5555 0199', phone: '+81 3 5555 0142',
            mail: ['Morvane Japan K.K.', '1-2-3 Marunouchi, Chiyoda-ku', 'Tokyo 100-0005',
                   { en: 'Japan', de: 'Japan' }]
        },
        ap: {
            email: 'register.apac@morvane.com', fax: '+61 2 5550 0199', phone: '+61 2 5550 0142',
            mail: ['Morvane Pty Ltd', 'Level 12, 88 Harbour Street', 'Sydney NSW 2000',
                   { en: 'Australia', de: 'Australien' }]
        }
    };

    // code: [English name, German name, office, state list, has a postal code]
    var COUNTRIES = {
        AE: ['United Arab Emirates', 'Vereinigte Arabische Emirate', 'eu', null, false],
        AR: ['Argentina', 'Argentinien', 'us', null, true],
        AT: ['Austria', '\u00d6sterreich', 'eu', null, true],
        AU: ['Australia', 'Australien', 'ap', 'AU', true],
        BE: ['Belgium', 'Belgien', 'eu', null, true],
        BR: ['Brazil', 'Brasilien', 'us', null, true],
        CA: ['Canada', 'Kanada', 'us', 'CA', true],
        CH: ['Switzerland', 'Schweiz', 'eu', null, true],
        CL: ['Chile', 'Chile', 'us', null, true],
        CN: ['China', 'China', 'ap', null, true],
        CZ: ['Czechia', 'Tschechien', 'eu', null, true],
        DE: ['Germany', 'Deutschland', 'eu', null, true],
        DK: ['Denmark', 'D\u00e4nemark', 'eu', null, true],
        ES: ['Spain', 'Spanien', 'eu', null, true],
        FI: ['Finland', 'Finnland', 'eu', null, true],
        FR: ['France', 'Frankreich', 'eu', null, true],
        GB: ['United Kingdom', 'Vereinigtes K\u00f6nigreich', 'uk', null, true],
        GR: ['Greece', 'Griechenland', 'eu', null, true],
        HK: ['Hong Kong', 'Hongkong', 'ap', null, false],
        HU: ['Hungary', 'Ungarn', 'eu', null, true],
        IE: ['Ireland', 'Irland', 'uk', null, true],
        IN: ['India', 'Indien', 'ap', null, true],
        IT: ['Italy', 'Italien', 'eu', null, true],
        JP: ['Japan', 'Japan', 'jp', 'JP', true],
        KR: ['South Korea', 'S\u00fcdkorea', 'ap', null, true],
        LU: ['Luxembourg', 'Luxemburg', 'eu', null, true],
        MX: ['Mexico', 'Mexiko', 'us', null, true],
        MY: ['Malaysia', 'Malaysia', 'ap', null, true],
        NL: ['Netherlands', 'Niederlande', 'eu', null, true],
        NO: ['Norway', 'Norwegen', 'eu', null, true],
        NZ: ['New Zealand', 'Neuseeland', 'ap', null, true],
        PL: ['Poland', 'Polen', 'eu', null, true],
        PT: ['Portugal', 'Portugal', 'eu', null, true],
        SE: ['Sweden', 'Schweden', 'eu', null, true],
        SG: ['Singapore', 'Singapur', 'ap', null, true],
        TH: ['Thailand', 'Thailand', 'ap', null, true],
        TR: ['T\u00fcrkiye', 'T\u00fcrkei', 'eu', null, true],
        TW: ['Taiwan', 'Taiwan', 'ap', null, true],
        US: ['United States', 'Vereinigte Staaten', 'us', 'US', true]
    };

    // The caption of each state list, with the colon the country page passes on.
    var STATE_CAPTIONS = {
        US: { en: 'State:', de: 'Bundesstaat:' },
        CA: { en: 'Province or territory:', de: 'Provinz oder Territorium:' },
        AU: { en: 'State or territory:', de: 'Bundesstaat oder Territorium:' },
        JP: { en: 'Prefecture:', de: 'Pr\u00e4fektur:' }
    };

    // [code, name] in the order a customer of that country expects. No code
    // is the end of another, so selecting one by value never hits another.
    var STATES = {
        US: [['AL', 'Alabama'], ['AK', 'Alaska'], ['AZ', 'Arizona'], ['AR', 'Arkansas'],
             ['CA', 'California'], ['CO', 'Colorado'], ['CT', 'Connecticut'], ['DE', 'Delaware'],
             ['DC', 'District of Columbia'], ['FL', 'Florida'], ['GA', 'Georgia'], ['HI', 'Hawaii'],
             ['ID', 'Idaho'], ['IL', 'Illinois'], ['IN', 'Indiana'], ['IA', 'Iowa'],
             ['KS', 'Kansas'], ['KY', 'Kentucky'], ['LA', 'Louisiana'], ['ME', 'Maine'],
             ['MD', 'Maryland'], ['MA', 'Massachusetts'], ['MI', 'Michigan'], ['MN', 'Minnesota'],
             ['MS', 'Mississippi'], ['MO', 'Missouri'], ['MT', 'Montana'], ['NE', 'Nebraska'],
             ['NV', 'Nevada'], ['NH', 'New Hampshire'], ['NJ', 'New Jersey'], ['NM', 'New Mexico'],
             ['NY', 'New York'], ['NC', 'North Carolina'], ['ND', 'North Dakota'], ['OH', 'Ohio'],
             ['OK', 'Oklahoma'], ['OR', 'Oregon'], ['PA', 'Pennsylvania'], ['PR', 'Puerto Rico'],
             ['RI', 'Rhode Island'], ['SC', 'South Carolina'], ['SD', 'South Dakota'],
             ['TN', 'Tennessee'], ['TX', 'Texas'], ['UT', 'Utah'], ['VT', 'Vermont'],
             ['VA', 'Virginia'], ['WA', 'Washington'], ['WV', 'West Virginia'],
             ['WI', 'Wisconsin'], ['WY', 'Wyoming']],
        CA: [['AB', 'Alberta'], ['BC', 'British Columbia'], ['MB', 'Manitoba'],
             ['NB', 'New Brunswick'], ['NL', 'Newfoundland and Labrador'],
             ['NT', 'Northwest Territories'], ['NS', 'Nova Scotia'], ['NU', 'Nunavut'],
             ['ON', 'Ontario'], ['PE', 'Prince Edward Island'], ['QC', 'Qu\u00e9bec'],
             ['SK', 'Saskatchewan'], ['YT', 'Yukon']],
        AU: [['AU-ACT', 'Australian Capital Territory'], ['AU-NSW', 'New South Wales'],
             ['AU-NT', 'Northern Territory'], ['AU-QLD', 'Queensland'],
             ['AU-SA', 'South Australia'], ['AU-TAS', 'Tasmania'], ['AU-VIC', 'Victoria'],
             ['AU-WA', 'Western Australia']],
        JP: [['01', 'Hokkaido \u5317\u6d77\u9053'], ['02', 'Aomori \u9752\u68ee\u770c'],
             ['03', 'Iwate \u5ca9\u624b\u770c'], ['04', 'Miyagi \u5bae\u57ce\u770c'],
             ['05', 'Akita \u79cb\u7530\u770c'], ['06', 'Yamagata \u5c71\u5f62\u770c'],
             ['07', 'Fukushima \u798f\u5cf6\u770c'], ['08', 'Ibaraki \u8328\u57ce\u770c'],
             ['09', 'Tochigi \u6803\u6728\u770c'], ['10', 'Gunma \u7fa4\u99ac\u770c'],
             ['11', 'Saitama \u57fc\u7389\u770c'], ['12', 'Chiba \u5343\u8449\u770c'],
             ['13', 'Tokyo \u6771\u4eac\u90fd'], ['14', 'Kanagawa \u795e\u5948\u5ddd\u770c'],
             ['15', 'Niigata \u65b0\u6f5f\u770c'], ['16', 'Toyama \u5bcc\u5c71\u770c'],
             ['17', 'Ishikawa \u77f3\u5ddd\u770c'], ['18', 'Fukui \u798f\u4e95\u770c'],
             ['19', 'Yamanashi \u5c71\u68a8\u770c'], ['20', 'Nagano \u9577\u91ce\u770c'],
             ['21', 'Gifu \u5c90\u961c\u770c'], ['22', 'Shizuoka \u9759\u5ca1\u770c'],
             ['23', 'Aichi \u611b\u77e5\u770c'], ['24', 'Mie \u4e09\u91cd\u770c'],
             ['25', 'Shiga \u6ecb\u8cc0\u770c'], ['26', 'Kyoto \u4eac\u90fd\u5e9c'],
             ['27', 'Osaka \u5927\u962a\u5e9c'], ['28', 'Hyogo \u5175\u5eab\u770c'],
             ['29', 'Nara \u5948\u826f\u770c'], ['30', 'Wakayama \u548c\u6b4c\u5c71\u770c'],
             ['31', 'Tottori \u9ce5\u53d6\u770c'], ['32', 'Shimane \u5cf6\u6839\u770c'],
             ['33', 'Okayama \u5ca1\u5c71\u770c'], ['34', 'Hiroshima \u5e83\u5cf6\u770c'],
             ['35', 'Yamaguchi \u5c71\u53e3\u770c'], ['36', 'Tokushima \u5fb3\u5cf6\u770c'],
             ['37', 'Kagawa \u9999\u5ddd\u770c'], ['38', 'Ehime \u611b\u5a9b\u770c'],
             ['39', 'Kochi \u9ad8\u77e5\u770c'], ['40', 'Fukuoka \u798f\u5ca1\u770c'],
             ['41', 'Saga \u4f50\u8cc0\u770c'], ['42', 'Nagasaki \u9577\u5d0e\u770c'],
             ['43', 'Kumamoto \u718a\u672c\u770c'], ['44', 'Oita \u5927\u5206\u770c'],
             ['45', 'Miyazaki \u5bae\u5d0e\u770c'], ['46', 'Kagoshima \u9e7f\u5150\u5cf6\u770c'],
             ['47', 'Okinawa \u6c96\u7e04\u770c']]
    };

    // The maker's registration site, as the contact page links it.
    var REGISTRATION_SITE = 'https://www.morvane.com/register';

    function localized(text) {
        return typeof text === 'string' ? text : (text[lang] || text.en);
    }

    function country(code) {
        return COUNTRIES.hasOwnProperty(code) ? COUNTRIES[code] : null;
    }

    function mailAddress(office) {
        var lines = [], i;
        for (i = 0; i < office.mail.length; i++)
            lines.push(localized(office.mail[i]));
        return lines.join('<br>');
    }

    // What the country page passes on for a country: the maker's contact
    // channels, the caption of its state list and whether it has a postal code.
    function contactData(code) {
        var c = country(code), office, register;
        if (!c) {
            return { formWebData: '', formEmailData: '', formFaxData: '', formMailData: '',
                     formMailDataRegister: '', formCallData: '', formStPrRegData: '',
                     formHasZipPostalField: 'true' };
        }
        office = OFFICES[c[2]];
        register = office.register ? OFFICES[office.register] : null;
        return {
            formWebData: REGISTRATION_SITE,
            formEmailData: office.email,
            formFaxData: office.fax,
            formMailData: mailAddress(office),
            formMailDataRegister: register ? mailAddress(register) : '',
            formCallData: office.phone,
            formStPrRegData: c[3] ? localized(STATE_CAPTIONS[c[3]]) : '',
            formHasZipPostalField: c[4] ? 'true' : 'false'
        };
    }

    // Sorting key of a country name: capitals without accents.
    function foldName(name) {
        var folded = name.toUpperCase(), from = '\u00c4\u00c0\u00c1\u00c2\u00c9\u00c8\u00d6\u00d3\u00dc\u00da',
            to = 'AAAAEEOOUU', i, out = '';
        for (i = 0; i < folded.length; i++) {
            var at = from.indexOf(folded.charAt(i));
            out += at < 0 ? folded.charAt(i) : to.charAt(at);
        }
        return out;
    }

    function countryName(code) {
        var c = country(code);
        return c ? (lang === 'de' ? c[1] : c[0]) : '';
    }

    function sortedCountryCodes() {
        var codes = [], code;
        for (code in COUNTRIES) {
            if (COUNTRIES.hasOwnProperty(code))
                codes.push(code);
        }
        codes.sort(function (a, b) {
            var x = foldName(countryName(a)), y = foldName(countryName(b));
            return x < y ? -1 : (x > y ? 1 : 0);
        });
        return codes;
    }

    // ----- Page assembly --------------------------------------------------

    function byId(id) {
        return document.getElementById(id);
    }

    function each(list, fn) {
        var copy = [], i;
        for (i = 0; i < list.length; i++)
            copy.push(list[i]);
        for (i = 0; i < copy.length; i++)
            fn(copy[i]);
    }

    function removeNode(node) {
        if (node && node.parentNode)
            node.parentNode.removeChild(node);
    }

    function setText(node, text) {
        while (node.firstChild)
            node.removeChild(node.firstChild);
        node.appendChild(document.createTextNode(text));
    }

    // Lines joined by "<br>" in the contact data, shown as lines of text.
    function setLines(node, text) {
        var lines = text.split('<br>'), i;
        while (node.firstChild)
            node.removeChild(node.firstChild);
        for (i = 0; i < lines.length; i++) {
            if (i > 0)
                node.appendChild(document.createElement('br'));
            node.appendChild(document.createTextNode(lines[i]));
        }
    }

    function option(select, optionValue, text) {
        var o = document.createElement('option');
        o.value = optionValue;
        o.appendChild(document.createTextNode(text));
        select.appendChild(o);
        return o;
    }

    function selectValue(select, wanted) {
        var i;
        for (i = 0; i < select.options.length; i++) {
            if (select.options[i].value === wanted) {
                select.selectedIndex = i;
                return true;
            }
        }
        return false;
    }

    // Selects the first of the values that the list offers.
    function selectFirstOf(select, values) {
        var i;
        for (i = 0; i < values.length; i++) {
            if (values[i] !== '00' && selectValue(select, values[i]))
                return;
        }
        select.selectedIndex = 0;
    }

    function facts() {
        var code = value('country'), c = country(code);
        return {
            jp: code === 'JP',
            business: value('customertype') !== 'i',
            states: !!(c && c[3]),
            zip: !c || c[4],
            online: value('internetconnection') !== 'n',
            // The host may leave out the question about news by e-mail.
            news: value('optionalmq') !== 'y',
            error: value('wzerrnum') !== '' && value('wzerrnum') !== '0',
            connection: value('wzconnecterror') === 'y',
            message: value('errormsg') !== '',
            survey: /^https?:\/\//i.test(value('surveyurl'))
        };
    }

    // data-when="a b !c": the element stays only when every condition holds.
    function applyConditions(known) {
        each(document.querySelectorAll('[data-when]'), function (node) {
            var tokens = node.getAttribute('data-when').split(/\s+/), keep = true, i, t, negate;
            for (i = 0; i < tokens.length && keep; i++) {
                t = tokens[i];
                if (!t)
                    continue;
                negate = t.charAt(0) === '!';
                if (negate)
                    t = t.substring(1);
                keep = !!known[t] !== negate;
            }
            if (keep)
                node.removeAttribute('data-when');
            else
                removeNode(node);
        });
    }

    // data-value="a b": the variables' texts, joined by blanks (by line
    // breaks with data-lines); the element
    // keeps its own text when all are empty. data-needs="a b": the element
    // goes when all those variables are empty.
    function fillValues() {
        each(document.querySelectorAll('[data-needs]'), function (node) {
            var names = node.getAttribute('data-needs').split(/\s+/), i;
            for (i = 0; i < names.length; i++) {
                if (names[i] && value(names[i]) !== '')
                    return;
            }
            removeNode(node);
        });
        each(document.querySelectorAll('[data-value]'), function (node) {
            var names = node.getAttribute('data-value').split(/\s+/), parts = [], i, v;
            for (i = 0; i < names.length; i++) {
                v = names[i] ? value(names[i]) : '';
                if (v !== '')
                    parts.push(v);
            }
            if (parts.length)
                setText(node, parts.join(node.hasAttribute('data-lines') ? '\n' : ' '));
        });
    }

    // Links to local pages keep this page's query, so the next page finds the
    // generated scripts too.
    function carryQuery() {
        var query = window.location.search;
        if (!query)
            return;
        each(document.getElementsByTagName('a'), function (a) {
            var href = a.getAttribute('href');
            if (href && /^[A-Za-z_]+\.html$/.test(href))
                a.setAttribute('href', href + query);
        });
    }

    // Once the customer has chosen to go online the page says that it is
    // connecting, and its buttons for it stay off: one post per choice.
    function submitRegistration() {
        var form = document.forms.eRegForm;
        if (!form || document.body.classList.contains('connecting'))
            return false;
        document.body.classList.add('connecting');
        each(document.querySelectorAll('[data-action="online"]'), function (button) {
            button.disabled = true;
        });
        HTMLFormElement.prototype.submit.call(form);
        return false;
    }

    function bindActions() {
        each(document.querySelectorAll('[data-action="online"]'), function (button) {
            if (!document.forms.eRegForm)
                button.disabled = true;
            button.onclick = submitRegistration;
        });
    }

    function focusFirst() {
        var node = document.querySelector('[data-autofocus]');
        if (node && !node.disabled)
            node.focus();
    }

    function finish(known) {
        applyConditions(known);
        fillValues();
        carryQuery();
        bindActions();
        focusFirst();
    }

    // ----- Pages ----------------------------------------------------------

    function fillContactFields(code) {
        var data = contactData(code), name, field;
        for (name in data) {
            if (!data.hasOwnProperty(name))
                continue;
            field = document.forms.WZForm.elements[name];
            if (field)
                field.value = data[name];
        }
        showContact(data);
    }

    // The maker's contact channels (contactData of the country), as text.
    function showContact(data) {
        var box = byId('contact');
        if (!box)
            return;
        box.style.display = data.formEmailData ? '' : 'none';
        if (byId('contact-email'))
            setText(byId('contact-email'), data.formEmailData);
        if (byId('contact-phone'))
            setText(byId('contact-phone'), data.formCallData);
        if (byId('contact-fax'))
            setText(byId('contact-fax'), data.formFaxData);
        if (byId('contact-mail'))
            setLines(byId('contact-mail'), data.formMailDataRegister || data.formMailData);
    }

    // The handler writes "customertype" with the select setter on load and
    // reads it with the radio-group reader on leaving. The page therefore
    // holds a hidden select of that name before the radio buttons: "1" for an
    // individual, "0" for a business. On the way to the next page the select
    // hands its value to the buttons and leaves the form, so the buttons are
    // what the reader finds.
    function setUpCustomerType(form, next) {
        var mirror = form.querySelector('select[name="customertype"]'), radios = [], i, individual;
        each(form.querySelectorAll('input[type="radio"][name="customertype"]'), function (r) {
            radios.push(r);
        });
        if (!mirror)
            return;
        individual = value('customertype') === 'i';
        selectValue(mirror, individual ? '1' : '0');
        function fromMirror() {
            for (i = 0; i < radios.length; i++)
                radios[i].checked = (radios[i].value === 'i') === (mirror.value === '1');
        }
        fromMirror();
        each(radios, function (r) {
            r.onchange = function () {
                if (r.checked)
                    selectValue(mirror, r.value === 'i' ? '1' : '0');
            };
        });
        if (next) {
            next.addEventListener('click', function () {
                if (mirror.parentNode && form.contains(mirror)) {
                    fromMirror();
                    byId('outside-form').appendChild(mirror);
                }
            }, false);
        }
    }

    function countryPage() {
        var form = document.forms.WZForm, select = form.elements.country,
            next = byId('next'), codes = sortedCountryCodes(), i, stored = value('country');
        for (i = 0; i < codes.length; i++)
            option(select, codes[i], countryName(codes[i]));
        if (!selectValue(select, stored))
            selectValue(select, 'select');
        fillContactFields(select.value);
        select.onchange = function () {
            fillContactFields(select.value);
        };
        setUpCustomerType(form, next);
        if (next) {
            // The wizard may have chosen the country after loading, which
            // raises no change event: take the contact data of the country
            // shown when the customer goes on.
            next.addEventListener('click', function () {
                if (select.selectedIndex < 0)
                    select.selectedIndex = 0;
                fillContactFields(select.value);
            }, false);
        }
        finish(facts());
    }

    function userInfoPage() {
        var known = facts(), form, state, code = value('country'), c = country(code), list, i,
            caption;
        finish(known);
        form = document.forms.WZForm;
        if (known.jp) {
            each(form.querySelectorAll('input[type=text]'), function (input) {
                input.setAttribute('lang', 'ja');
            });
        }
        state = form.elements.state;
        if (state && c && c[3]) {
            list = STATES[c[3]];
            for (i = 0; i < list.length; i++)
                option(state, list[i][0], list[i][1]);
            if (!selectValue(state, value('state')))
                state.selectedIndex = 0;
            caption = localized(STATE_CAPTIONS[c[3]]).replace(/:$/, '');
            each(document.querySelectorAll('.state-caption'), function (node) {
                setText(node, caption);
            });
        }
        // Fields the wizard does not fill itself start from the saved data.
        if (form.elements.dept)
            form.elements.dept.value = value('dept');
        if (form.elements.sal)
            selectValue(form.elements.sal, value('sal'));
        if (form.elements.appusage)
            selectFirstOf(form.elements.appusage, value('appusage').split(','));
    }

    function showMailStatus() {
        var status = value('emailstatus');
        each(document.querySelectorAll('[data-mail]'), function (node) {
            node.style.display = node.getAttribute('data-mail') === status ? '' : 'none';
        });
    }

    // After the hand-off to the mail client the wizard rewrites the
    // page-configuration script but keeps the page; read it again.
    function reloadMailStatus() {
        var folder = tempFolder(), script;
        if (folder === null)
            return;
        script = document.createElement('script');
        script.onload = showMailStatus;
        script.src = fileUrl(folder + 'wzeregconfdata.js') + '?' + new Date().getTime();
        document.getElementsByTagName('head')[0].appendChild(script);
    }

    function confirmPage() {
        var form, send = byId('send-mail'), relay;
        finish(facts());
        form = document.forms.WZForm;
        form.elements.formEmailData.value = contactData(value('country')).formEmailData;
        if (byId('mail-recipient'))
            setText(byId('mail-recipient'), form.elements.formEmailData.value);
        showMailStatus();
        if (send) {
            // The link is followed through a hidden twin, so that this script
            // knows when the wizard is done with the hand-off (the browser
            // will not click a link again from inside its own click).
            relay = document.createElement('a');
            relay.setAttribute('href', send.getAttribute('href'));
            relay.setAttribute('tabindex', '-1');
            relay.style.display = 'none';
            send.parentNode.appendChild(relay);
            send.addEventListener('click', function (event) {
                event.preventDefault();
                relay.click();
                reloadMailStatus();
            }, false);
        }
    }

    function contactPage() {
        finish(facts());
        showContact(contactData(value('country')));
    }

    function outcomePage() {
        var link = byId('survey-link'), known = facts();
        finish(known);
        if (link && known.survey) {
            link.setAttribute('href', value('surveyurl'));
            if (value('surveytext'))
                setText(link, value('surveytext'));
        }
    }

    // The place-holder page stands for a reserved page named by "?page=";
    // only a plain page name is taken.
    function placeHolderPage() {
        var raw = rawQueryValue('page'), name = raw === null ? '' : decodePageParameter(raw),
            link = byId('reserved-link'), known = {};
        if (!/^[A-Za-z_]+\.html$/.test(name))
            name = '';
        known.quit = /^wzquit\.html$/i.test(name);
        known.failure = /^wzfailure\.html$/i.test(name);
        known.cancelled = /^wzcancelwithoutasking\.html$/i.test(name);
        known.other = name !== '' && !known.quit && !known.failure && !known.cancelled;
        known.named = name !== '';
        applyConditions(known);
        if (link && name)
            link.setAttribute('href', name);
        else
            removeNode(link);
        focusFirst();
    }

    function page(kind) {
        switch (kind) {
        case 'country': countryPage(); break;
        case 'userinfo': userInfoPage(); break;
        case 'confirm': confirmPage(); break;
        case 'contact': contactPage(); break;
        case 'outcome': outcomePage(); break;
        case 'placeholder': placeHolderPage(); break;
        default: finish(facts());
        }
    }

    return {
        includeGenerated: includeGenerated,
        decodePageParameter: decodePageParameter,
        decodeReferences: decodeReferences,
        countryCodes: sortedCountryCodes,
        page: page
    };
})();
