<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CPortalWnd</name>
    <message>
        <source>Pellomar</source>
        <comment>IDS_CAPTION</comment>
        <translation>Pellomar-Registrierung</translation>
    </message>
    <message>
        <source>Registration has not been completed. Are you sure you wish to cancel?</source>
        <comment>IDS_VERIFYCANCEL</comment>
        <translation>Die Registrierung ist noch nicht abgeschlossen. Möchten Sie sie wirklich abbrechen?</translation>
    </message>
</context>
<context>
    <name>ProxyUserCrendential</name>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Morvane Pellomar</source>
        <comment>IDS_AUTHWIZ</comment>
        <translation>Morvane Pellomar</translation>
    </message>
    <message>
        <source>File not found:</source>
        <comment>IDS_FILENOTFOUND</comment>
        <translation>Datei nicht gefunden:</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <comment>IDS_WaitForConnectToHost</comment>
        <translation>Bitte warten …</translation>
    </message>
    <message>
        <source>Connect to </source>
        <translation>Verbinden mit </translation>
    </message>
    <message>
        <source>File not found:%1</source>
        <comment>IDS_FILENOTFOUND</comment>
        <translation>Datei nicht gefunden:%1</translation>
    </message>
    <message>
        <source>Please enter information in the required fields:
</source>
        <comment>IDS_REQUIRED_MISSING_TEXT</comment>
        <translation>Bitte füllen Sie diese Pflichtfelder aus:
</translation>
    </message>
    <message>
        <source>Select country</source>
        <comment>IDS_SELCOUNTRY</comment>
        <translation>Land oder Region auswählen</translation>
    </message>
    <message>
        <source>Field contains invalid character(s) or is not formatted correctly:
</source>
        <comment>IDS_INVALID_TEXT</comment>
        <translation>Diese Felder enthalten ungültige Zeichen oder haben nicht die richtige Form:
</translation>
    </message>
    <message>
        <source>Invalid Email address - do not include spaces or commas.  Example: john.smith@company.com</source>
        <comment>IDS_INVALID_EMAIL</comment>
        <translation>Die E-Mail-Adresse ist ungültig. Sie darf keine Leerzeichen oder Kommas enthalten.  Beispiel: max.mustermann@firma.de</translation>
    </message>
    <message>
        <source>You must enter at least one of the following:
	Email
	Telephone
	Fax
</source>
        <comment>IDS_REQCONTACT</comment>
        <translation>Bitte geben Sie mindestens eine dieser Angaben an:
	E-Mail
	Telefon
	Fax
</translation>
    </message>
    <message>
        <source>Company name (Kanji)</source>
        <comment>IDS_COMPJ</comment>
        <translation>Firmenname (Kanji)</translation>
    </message>
    <message>
        <source>Company name</source>
        <comment>IDS_COMP</comment>
        <translation>Firmenname</translation>
    </message>
    <message>
        <source>Company name (Zenkaku Kana)</source>
        <comment>IDS_COMPK</comment>
        <translation>Firmenname (Zenkaku-Kana)</translation>
    </message>
    <message>
        <source>Last name (Kanji)</source>
        <comment>IDS_LNAMEJ</comment>
        <translation>Nachname (Kanji)</translation>
    </message>
    <message>
        <source>First name (Kanji)</source>
        <comment>IDS_FNAMEJ</comment>
        <translation>Vorname (Kanji)</translation>
    </message>
    <message>
        <source>Last name (Zenkaku Kana)</source>
        <comment>IDS_LNAMEK</comment>
        <translation>Nachname (Zenkaku-Kana)</translation>
    </message>
    <message>
        <source>First name (Zenkaku Kana)</source>
        <comment>IDS_FNAMEK</comment>
        <translation>Vorname (Zenkaku-Kana)</translation>
    </message>
    <message>
        <source>First name</source>
        <comment>IDS_FNAME</comment>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <comment>IDS_LNAME</comment>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>ZIP/Postal code</source>
        <comment>IDS_ZIP</comment>
        <translation>Postleitzahl</translation>
    </message>
    <message>
        <source>City</source>
        <comment>IDS_CITY</comment>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Town</source>
        <comment>IDS_JPADDR1</comment>
        <translation>Ortsteil</translation>
    </message>
    <message>
        <source>Street address</source>
        <comment>IDS_JPADDR2</comment>
        <translation>Hausnummer</translation>
    </message>
    <message>
        <source>Building name (and Suite number)</source>
        <comment>IDS_JPADDR3</comment>
        <translation>Gebäude (und Raumnummer)</translation>
    </message>
    <message>
        <source>Street address</source>
        <comment>IDS_ADDR</comment>
        <translation>Straße und Hausnummer</translation>
    </message>
    <message>
        <source>Department</source>
        <comment>IDS_DEPT</comment>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>Telephone</source>
        <comment>IDS_PHONE</comment>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <comment>IDS_FAX</comment>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Registration</source>
        <comment>IDS_REGEMAILSUBJECT</comment>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>Registration Information</source>
        <comment>IDS_REGINFOTITLE</comment>
        <translation>Registrierungsdaten</translation>
    </message>
    <message>
        <source>Click the Print button in your browser to print this page.</source>
        <comment>IDS_PRINTMSG</comment>
        <translation>Zum Drucken dieser Seite wählen Sie in Ihrem Browser „Drucken“.</translation>
    </message>
    <message>
        <source>This registration information file is saved in </source>
        <comment>IDS_REGINFOLOCATION</comment>
        <translation>Diese Datei mit Ihren Registrierungsdaten ist gespeichert unter </translation>
    </message>
    <message>
        <source>Software Information</source>
        <comment>IDS_PRODUCTTITLE</comment>
        <translation>Software</translation>
    </message>
    <message>
        <source>Product</source>
        <comment>IDS_PRODUCT</comment>
        <translation>Produkt</translation>
    </message>
    <message>
        <source>Company Information</source>
        <comment>IDS_USERTITLE</comment>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Contact Information</source>
        <comment>IDS_ADDRESSTITLE</comment>
        <translation>Kontaktdaten</translation>
    </message>
    <message>
        <source>Name</source>
        <comment>IDS_NAME</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Customer ID</source>
        <comment>IDS_CUSTID</comment>
        <translation>Kundennummer</translation>
    </message>
    <message>
        <source>Country or region</source>
        <comment>IDS_COUNTRY</comment>
        <translation>Land oder Region</translation>
    </message>
    <message>
        <source>Email</source>
        <comment>IDS_EMAIL</comment>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Morvane Authorized Reseller name</source>
        <comment>IDS_DEALER</comment>
        <translation>Autorisierter Morvane-Händler</translation>
    </message>
    <message>
        <source>Market solution</source>
        <comment>IDS_APPUS</comment>
        <translation>Einsatzbereich</translation>
    </message>
    <message>
        <source>Morvane Information</source>
        <comment>IDS_CONTACTINFOTITLE</comment>
        <translation>So erreichen Sie Morvane</translation>
    </message>
    <message>
        <source>Internet</source>
        <comment>IDS_INTERNET</comment>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Internet registration</source>
        <comment>IDS_INTERNETREGISTER</comment>
        <translation>Online-Registrierung</translation>
    </message>
    <message>
        <source>Mail registration to</source>
        <comment>IDS_MAIL</comment>
        <translation>Registrierung per Post an</translation>
    </message>
    <message>
        <source>Mail local office</source>
        <comment>IDS_LOCALMAIL</comment>
        <translation>Post an die Niederlassung</translation>
    </message>
    <message>
        <source>Version</source>
        <comment>IDS_VERSION</comment>
        <translation>Version</translation>
    </message>
    <message>
        <source>Checked at %1: still no connection.</source>
        <comment>IDS_STILLNOCONNECTION</comment>
        <translation>Geprüft um %1: weiterhin keine Verbindung.</translation>
    </message>
    <message>
        <source>Address line 2</source>
        <comment>IDS_ADDR2</comment>
        <translation>Adresszusatz</translation>
    </message>
    <message>
        <source>Address line 3</source>
        <comment>IDS_ADDR3</comment>
        <translation>Weitere Adresszeile</translation>
    </message>
</context>
</TS>
