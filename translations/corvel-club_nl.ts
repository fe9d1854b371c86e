<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>ActionMenu</name>
    <message>
        <source>Right-click a row (or press the Menu key or Shift+F10) for its actions.</source>
        <translation>Klik met de rechtermuisknop op een rij (of druk op de menutoets of Shift+F10) voor de acties.</translation>
    </message>
</context>
<context>
    <name>Clock</name>
    <message>
        <source>ZAVR.ini selects &quot;%1&quot; device libraries: the program does not use this bench.</source>
        <translation>ZAVR.ini kiest de apparaatbibliotheken &quot;%1&quot;: het programma gebruikt deze testbank niet.</translation>
    </message>
    <message>
        <source>There is no pigeon %1.</source>
        <translation>Er is geen duif %1.</translation>
    </message>
    <message>
        <source>Error in PGT_StartTag ! </source>
        <translation>Fout in PGT_StartTag ! </translation>
    </message>
    <message>
        <source>Error in PGT_SetTag : </source>
        <translation>Fout in PGT_SetTag : </translation>
    </message>
    <message>
        <source>Error in PGT_CloseTag ! </source>
        <translation>Fout in PGT_CloseTag ! </translation>
    </message>
    <message>
        <source>Error in PGT_AddRaceTag : </source>
        <translation>Fout in PGT_AddRaceTag : </translation>
    </message>
    <message>
        <source>Clock %1 is registered to %2. Program it for %3? It is then registered to %3 alone.</source>
        <translation>Klok %1 is geregistreerd op %2. Programmeren voor %3? Hij is dan alleen op %3 geregistreerd.</translation>
    </message>
    <message>
        <source>PGT_GetCurrentRace Fail !</source>
        <translation>PGT_GetCurrentRace mislukt !</translation>
    </message>
    <message>
        <source>RaceNo not Match  !</source>
        <translation>Vluchtnummer komt niet overeen  !</translation>
    </message>
    <message>
        <source>record %1 of %2</source>
        <translation>record %1 van %2</translation>
    </message>
    <message>
        <source>MAC Code 不合 PigeonRec ！PigeonRec=</source>
        <translation>MAC-code past niet bij PigeonRec ！PigeonRec=</translation>
    </message>
    <message>
        <source>Clock no record be uploaded   ! </source>
        <translation>De klok heeft geen records om in te lezen   ! </translation>
    </message>
    <message>
        <source>eRing not found (%1): the arrival is skipped !!</source>
        <translation>E-ring niet gevonden (%1): de aankomst wordt overgeslagen !!</translation>
    </message>
    <message>
        <source>PRingNo not found in this race (%1)!!</source>
        <translation>Ringnummer niet gevonden in deze vlucht (%1)!!</translation>
    </message>
    <message>
        <source>The race has no valid liberation date and time.</source>
        <translation>De vlucht heeft geen geldige losdatum en lostijd.</translation>
    </message>
    <message>
        <source>Security Code not match !! </source>
        <translation>Beveiligingscode komt niet overeen !! </translation>
    </message>
    <message>
        <source>UID Not Match  !!</source>
        <translation>UID komt niet overeen  !!</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>&apos;%1&apos; is geen geldige datum en tijd</translation>
    </message>
    <message>
        <source>%1 arrivals at %2</source>
        <translation>%1 aankomsten om %2</translation>
    </message>
    <message>
        <source>not yet read</source>
        <translation>nog niet uitgelezen</translation>
    </message>
    <message>
        <source>%1 birds marked for this race</source>
        <translation>%1 duiven ingekorfd voor deze vlucht</translation>
    </message>
    <message>
        <source>, %1 of this member (%2)</source>
        <translation>, %1 van dit lid (%2)</translation>
    </message>
    <message>
        <source>PRingNo(%1) has no valid eRing number: match its eRing again !</source>
        <translation>Ringnummer(%1) heeft geen geldig e-ringnummer: koppel de e-ring opnieuw !</translation>
    </message>
    <message>
        <source>PRingNo(%1) ReMatching , Update or not?</source>
        <translation>Ringnummer(%1) opnieuw koppelen , bijwerken of niet?</translation>
    </message>
    <message>
        <source>The race %1 is not in the race list.</source>
        <translation>De vlucht %1 staat niet in de vluchtlijst.</translation>
    </message>
    <message>
        <source>ring reader</source>
        <translation>ringlezer</translation>
    </message>
    <message>
        <source>clock %1</source>
        <translation>klok %1</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>niets</translation>
    </message>
    <message>
        <source>, faulty</source>
        <translation>, defect</translation>
    </message>
    <message>
        <source>  (eRing %1)</source>
        <translation>  (e-ring %1)</translation>
    </message>
    <message>
        <source>  (no eRing)</source>
        <translation>  (geen e-ring)</translation>
    </message>
    <message>
        <source>Choose a member and one of its pigeons first.</source>
        <translation>Kies eerst een lid en een van zijn duiven.</translation>
    </message>
    <message>
        <source>Choose or type the clock&apos;s number first.</source>
        <translation>Kies of typ eerst het nummer van de klok.</translation>
    </message>
    <message>
        <source>Choose a clock in a race and one of its pigeons first.</source>
        <translation>Kies eerst een klok in een vlucht en een van zijn duiven.</translation>
    </message>
    <message>
        <source>Reading the clock of %1 ...</source>
        <translation>De klok van %1 wordt uitgelezen ...</translation>
    </message>
</context>
<context>
    <name>ClockListView</name>
    <message>
        <source>Number of clocks 0</source>
        <translation>Aantal klokken 0</translation>
    </message>
    <message>
        <source>AddNew</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Clock serial number :</source>
        <translation>Serienummer klok :</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Member&apos;s name :</source>
        <translation>Naam van het lid :</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>CreateRaceTab</name>
    <message>
        <source>Race Code :</source>
        <translation>Vluchtcode :</translation>
    </message>
    <message>
        <source>Member Name :</source>
        <translation>Naam lid :</translation>
    </message>
</context>
<context>
    <name>CreateTrainTab</name>
    <message>
        <source>Member Name :</source>
        <translation>Naam lid :</translation>
    </message>
</context>
<context>
    <name>Devices</name>
    <message>
        <source>Bytes %1 to %2 lie outside a buffer of %3 bytes.</source>
        <translation>De bytes %1 tot %2 liggen buiten een buffer van %3 bytes.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid hexadecimal number</source>
        <translation>&apos;%1&apos; is geen geldig hexadecimaal getal</translation>
    </message>
    <message>
        <source>ZAVR.ini: [Devices] Library must be simulator or vendor, not &quot;%1&quot;.</source>
        <translation>ZAVR.ini: [Devices] Library moet simulator of vendor zijn, niet &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is geen geldig geheel getal</translation>
    </message>
    <message>
        <source>The coordinate %1 is out of range.</source>
        <translation>De coördinaat %1 ligt buiten het bereik.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid clock time stamp</source>
        <translation>&apos;%1&apos; is geen geldig tijdstempel van de klok</translation>
    </message>
    <message>
        <source>&apos;%1/%2/%3 %4:%5:%6&apos; is not a valid date and time</source>
        <translation>&apos;%1/%2/%3 %4:%5:%6&apos; is geen geldige datum en tijd</translation>
    </message>
    <message>
        <source>The device library %1 cannot be loaded: %2</source>
        <translation>De apparaatbibliotheek %1 kan niet worden geladen: %2</translation>
    </message>
    <message>
        <source>(no file name)</source>
        <translation>(geen bestandsnaam)</translation>
    </message>
    <message>
        <source>The device library %1 lacks the function(s) %2.</source>
        <translation>In de apparaatbibliotheek %1 ontbreken de functie(s) %2.</translation>
    </message>
</context>
<context>
    <name>DistanceView</name>
    <message>
        <source>LoftDistUpdate</source>
        <translation>Hokafstanden bijwerken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Members Distance of </source>
        <translation>Afstanden van de leden tot </translation>
    </message>
</context>
<context>
    <name>GridColumns</name>
    <message>
        <source>Life Ring Number</source>
        <translation>Ringnummer</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Kleur</translation>
    </message>
    <message>
        <source>Sex of bird</source>
        <translation>Geslacht</translation>
    </message>
    <message>
        <source>E_Ring Assignment</source>
        <translation>E-ring</translation>
    </message>
    <message>
        <source>Create Date</source>
        <translation>Aangemaakt</translation>
    </message>
    <message>
        <source>Assign Date</source>
        <translation>Toegewezen</translation>
    </message>
    <message>
        <source>Last Update</source>
        <translation>Laatst gewijzigd</translation>
    </message>
    <message>
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>LibSite Abbre.</source>
        <translation>Afk. losplaats</translation>
    </message>
    <message>
        <source>Liberation Site</source>
        <translation>Losplaats</translation>
    </message>
    <message>
        <source>Lib. Date</source>
        <translation>Losdatum</translation>
    </message>
    <message>
        <source>Lib. Time</source>
        <translation>Lostijd</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>Lid</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Klok</translation>
    </message>
    <message>
        <source>Birds marked</source>
        <translation>Duiven ingekorfd</translation>
    </message>
    <message>
        <source>Birds arrived</source>
        <translation>Duiven aangekomen</translation>
    </message>
    <message>
        <source>Pos.</source>
        <translation>Pl.</translation>
    </message>
    <message>
        <source>Pigeon</source>
        <translation>Duif</translation>
    </message>
    <message>
        <source>Flying Time</source>
        <translation>Vliegtijd</translation>
    </message>
    <message>
        <source>Dist.</source>
        <translation>Afst.</translation>
    </message>
    <message>
        <source>Yards</source>
        <translation>Yards</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Serienummer</translation>
    </message>
    <message>
        <source>Date last synchronized </source>
        <translation>Laatst gesynchroniseerd </translation>
    </message>
    <message>
        <source>Sync. required</source>
        <translation>Sync. nodig</translation>
    </message>
    <message>
        <source>Association number</source>
        <translation>Bondsnummer</translation>
    </message>
    <message>
        <source>Sex of birds</source>
        <translation>Geslacht</translation>
    </message>
    <message>
        <source>Association Number</source>
        <translation>Bondsnummer</translation>
    </message>
    <message>
        <source>Sex of birs</source>
        <translation>Geslacht</translation>
    </message>
</context>
<context>
    <name>MarkingTab</name>
    <message>
        <source>Race Code :</source>
        <translation>Vluchtcode :</translation>
    </message>
</context>
<context>
    <name>MatchingTab</name>
    <message>
        <source>Member Name  :</source>
        <translation>Naam lid  :</translation>
    </message>
    <message>
        <source>Registration Number :</source>
        <translation>Registratienummer :</translation>
    </message>
</context>
<context>
    <name>MemberFormView</name>
    <message>
        <source>Personal Details</source>
        <translation>Persoonsgegevens</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Naam:</translation>
    </message>
    <message>
        <source>Street:</source>
        <translation>Straat:</translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Land:</translation>
    </message>
    <message>
        <source>Post Code:</source>
        <translation>Postcode:</translation>
    </message>
    <message>
        <source>Telephone Number:</source>
        <translation>Telefoonnummer:</translation>
    </message>
    <message>
        <source>Loft Information</source>
        <translation>Hokgegevens</translation>
    </message>
    <message>
        <source>Loft Number:</source>
        <translation>Hoknummer:</translation>
    </message>
    <message>
        <source>Lontitude :</source>
        <translation>Lengte :</translation>
    </message>
    <message>
        <source>(E121&apos;23:24.33)</source>
        <translation>(E121&apos;23:24.33)</translation>
    </message>
    <message>
        <source>Latitude :</source>
        <translation>Breedte :</translation>
    </message>
    <message>
        <source>(N024&apos;22:30.44)</source>
        <translation>(N024&apos;22:30.44)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notities</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>MemberListView</name>
    <message>
        <source>Loft Name :</source>
        <translation>Hoknaam :</translation>
    </message>
    <message>
        <source>Number of Members:</source>
        <translation>Aantal leden:</translation>
    </message>
    <message>
        <source>000</source>
        <translation>000</translation>
    </message>
    <message>
        <source>AddNew</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>This Loft has %1 pigeon records, Do you want delete all data ?</source>
        <translation>Dit hok heeft %1 duiven, wilt u alle gegevens verwijderen ?</translation>
    </message>
</context>
<context>
    <name>Members</name>
    <message>
        <source>Enter both the color code and the color name.</source>
        <translation>Vul zowel de kleurcode als de kleurnaam in.</translation>
    </message>
    <message>
        <source>The color code %1 is already used by the color %2.</source>
        <translation>De kleurcode %1 wordt al gebruikt door de kleur %2.</translation>
    </message>
    <message>
        <source>Field value : &apos;-&apos; </source>
        <translation>Veldwaarde : &apos;-&apos; </translation>
    </message>
    <message>
        <source>Field value : &apos;A&apos; ~ &apos;Z&apos;</source>
        <translation>Veldwaarde : &apos;A&apos; ~ &apos;Z&apos;</translation>
    </message>
    <message>
        <source>Field value : &apos;N&apos; Or &apos;S&apos;</source>
        <translation>Veldwaarde : &apos;N&apos; of &apos;S&apos;</translation>
    </message>
    <message>
        <source>Field value : AP,BOR... </source>
        <translation>Veldwaarde : AP,BOR... </translation>
    </message>
    <message>
        <source>%1&apos;s Clock List</source>
        <translation>Klokkenlijst van %1</translation>
    </message>
    <message>
        <source>Number of clocks %1</source>
        <translation>Aantal klokken %1</translation>
    </message>
    <message>
        <source>%1&apos;s Clock serial number %2 duplicate !</source>
        <translation>Serienummer %2 van de klok van %1 bestaat al !</translation>
    </message>
    <message>
        <source>%1 not find in Member data !</source>
        <translation>%1 niet gevonden in de ledengegevens !</translation>
    </message>
    <message>
        <source>Association</source>
        <translation>Bond</translation>
    </message>
    <message>
        <source>Loft %1 already belongs to %2 . Replace its details?</source>
        <translation>Hok %1 hoort al bij %2 . De gegevens vervangen?</translation>
    </message>
    <message>
        <source>member number</source>
        <translation>het lidnummer</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>de landcode</translation>
    </message>
    <message>
        <source>year</source>
        <translation>het jaar</translation>
    </message>
    <message>
        <source>registration letters</source>
        <translation>de registratieletters</translation>
    </message>
    <message>
        <source>registration number</source>
        <translation>het registratienummer</translation>
    </message>
    <message>
        <source>sex</source>
        <translation>het geslacht</translation>
    </message>
    <message>
        <source>colour code</source>
        <translation>de kleurcode</translation>
    </message>
    <message>
        <source>ring number</source>
        <translation>het ringnummer</translation>
    </message>
    <message>
        <source>eRing number</source>
        <translation>het e-ringnummer</translation>
    </message>
    <message>
        <source>the %1 (column %2)</source>
        <translation>%1 (kolom %2)</translation>
    </message>
    <message>
        <source> holds the number %1, not a whole number.</source>
        <translation> bevat het getal %1, geen geheel getal.</translation>
    </message>
    <message>
        <source> is not accepted: %1.</source>
        <translation> wordt niet aanvaard: %1.</translation>
    </message>
    <message>
        <source> %1 is no member of the club</source>
        <translation> %1 is geen lid van de club</translation>
    </message>
    <message>
        <source>: the club has no members yet. Add the members first.</source>
        <translation>: de club heeft nog geen leden. Voeg eerst de leden toe.</translation>
    </message>
    <message>
        <source>; the club&apos;s loft numbers look like &quot;%1&quot;.</source>
        <translation>; de hoknummers van de club zien eruit als &quot;%1&quot;.</translation>
    </message>
    <message>
        <source> The sheet holds it as the number %1, and the file does not say that the sheet shows it with leading zeros: type the loft numbers as text (for example &apos;001), or give the column a number format with as many zeros as the loft numbers have digits (such as 000).</source>
        <translation> Het blad bevat het als het getal %1, en het bestand zegt niet dat het blad het met voorloopnullen toont: typ de hoknummers als tekst (bijvoorbeeld &apos;001), of geef de kolom een getalnotatie met evenveel nullen als de hoknummers cijfers hebben (zoals 000).</translation>
    </message>
    <message>
        <source>Import stopped at row %1 of the sheet: %2 Nothing of the file was imported.</source>
        <translation>Import gestopt bij rij %1 van het blad: %2 Niets van het bestand is geïmporteerd.</translation>
    </message>
    <message>
        <source> is empty.</source>
        <translation> is leeg.</translation>
    </message>
    <message>
        <source> %1 is not accepted: an eRing number is 8 hexadecimal digits (0 to 9 and A to F).</source>
        <translation> %1 wordt niet aanvaard: een e-ringnummer bestaat uit 8 hexadecimale tekens (0 tot 9 en A tot F).</translation>
    </message>
    <message>
        <source>loft %1</source>
        <translation>hok %1</translation>
    </message>
    <message>
        <source>%1 (loft %2)</source>
        <translation>%1 (hok %2)</translation>
    </message>
    <message>
        <source> %1 is the eRing of the pigeon %2 of %3: an eRing belongs to one pigeon.</source>
        <translation> %1 is de e-ring van de duif %2 van %3: een e-ring hoort bij één duif.</translation>
    </message>
    <message>
        <source>Spreadsheet Import</source>
        <translation>Importeren uit rekenblad</translation>
    </message>
    <message>
        <source>Importing pigeons from %1</source>
        <translation>Duiven importeren uit %1</translation>
    </message>
    <message>
        <source>Spreadsheet Export</source>
        <translation>Exporteren naar rekenblad</translation>
    </message>
    <message>
        <source>The lower and upper registration numbers of a range must be whole numbers.</source>
        <translation>Het laagste en het hoogste registratienummer van een reeks moeten gehele getallen zijn.</translation>
    </message>
    <message>
        <source>The upper registration number must not be below the lower one.</source>
        <translation>Het hoogste registratienummer mag niet lager zijn dan het laagste.</translation>
    </message>
    <message>
        <source>A range holds at most %1 ring numbers: the upper registration number may be at most %2 above the lower one.</source>
        <translation>Een reeks bevat ten hoogste %1 ringnummers: het hoogste registratienummer mag ten hoogste %2 boven het laagste liggen.</translation>
    </message>
    <message>
        <source>%1 Ring number: %2</source>
        <translation>%1 Ringnummer: %2</translation>
    </message>
    <message>
        <source>The Registration Number is empty: nothing is saved.</source>
        <translation>Het registratienummer is leeg: er wordt niets opgeslagen.</translation>
    </message>
    <message>
        <source>The Registration Letter is empty: a %1 ring number needs one. Nothing is saved.</source>
        <translation>De registratieletter is leeg: een %1-ringnummer heeft er een nodig. Er wordt niets opgeslagen.</translation>
    </message>
    <message>
        <source>The ring number %1 is already stored without a member: it is not saved for this member.</source>
        <translation>Het ringnummer %1 is al opgeslagen zonder lid: het wordt niet voor dit lid opgeslagen.</translation>
    </message>
    <message>
        <source>The ring number %1 belongs to %2: it is not saved for this member.</source>
        <translation>Het ringnummer %1 hoort bij %2: het wordt niet voor dit lid opgeslagen.</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>Lid</translation>
    </message>
    <message>
        <source>Member New Add</source>
        <translation>Nieuw lid toevoegen</translation>
    </message>
    <message>
        <source>Member Edit Update</source>
        <translation>Lid wijzigen</translation>
    </message>
    <message>
        <source>%1&apos;s Ring List</source>
        <translation>Ringlijst van %1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Com Port not be actived , Pls Connect Rs232 Cable and restart !</source>
        <translation>De COM-poort is niet actief, sluit de RS232-kabel aan en start opnieuw !</translation>
    </message>
    <message>
        <source>Pls. Select Race Code !</source>
        <translation>Kies eerst een vluchtcode !</translation>
    </message>
    <message>
        <source>UID Not Match Error !  !</source>
        <translation>UID komt niet overeen !  !</translation>
    </message>
    <message>
        <source>UID Not Match Error ! </source>
        <translation>UID komt niet overeen ! </translation>
    </message>
    <message>
        <source>Update Marking table fail !</source>
        <translation>Bijwerken van de inkorving mislukt !</translation>
    </message>
    <message>
        <source>Unauthorized eRing !</source>
        <translation>Niet-erkende e-ring !</translation>
    </message>
    <message>
        <source>Ring association number error !</source>
        <translation>Fout in het bondsnummer van de ring !</translation>
    </message>
    <message>
        <source>Data Update Fail !</source>
        <translation>Bijwerken van de gegevens mislukt !</translation>
    </message>
    <message>
        <source>Registration Letter Input Error!</source>
        <translation>Fout in de registratieletter!</translation>
    </message>
    <message>
        <source>IFDGetDevNo Fail !</source>
        <translation>IFDGetDevNo mislukt !</translation>
    </message>
    <message>
        <source>This will delete the data ?</source>
        <translation>Dit verwijdert de gegevens ?</translation>
    </message>
    <message>
        <source>Set new Member find data entry error !</source>
        <translation>Nieuw lid: fout in de ingevoerde gegevens !</translation>
    </message>
    <message>
        <source>Club Abbrivation duplicate ! Club data setup fail !</source>
        <translation>Clubafkorting bestaat al ! Clubgegevens niet opgeslagen !</translation>
    </message>
    <message>
        <source>backup was successful!</source>
        <translation>back-up gelukt!</translation>
    </message>
    <message>
        <source>backup failed, please retry!</source>
        <translation>back-up mislukt, probeer opnieuw!</translation>
    </message>
    <message>
        <source>successful recovery of data!</source>
        <translation>gegevens met succes teruggezet!</translation>
    </message>
    <message>
        <source>recovery failed, please try again!</source>
        <translation>terugzetten mislukt, probeer opnieuw!</translation>
    </message>
    <message>
        <source>The distances were not computed again: the stored distances are as they were.</source>
        <translation>De afstanden zijn niet opnieuw berekend: de opgeslagen afstanden zijn ongewijzigd.</translation>
    </message>
    <message>
        <source>IFD_Connect NOT OK !</source>
        <translation>IFD_Connect mislukt !</translation>
    </message>
    <message>
        <source>PGT_SetUploadMode Fail !</source>
        <translation>PGT_SetUploadMode mislukt !</translation>
    </message>
    <message>
        <source>PGT_SetSiteInfo Fail !</source>
        <translation>PGT_SetSiteInfo mislukt !</translation>
    </message>
    <message>
        <source>Error in PGT_CreateRace ! </source>
        <translation>Fout in PGT_CreateRace ! </translation>
    </message>
    <message>
        <source>Error in PGT_SetRaceDesc ! </source>
        <translation>Fout in PGT_SetRaceDesc ! </translation>
    </message>
    <message>
        <source>Error in PGT_SetRaceMode ! </source>
        <translation>Fout in PGT_SetRaceMode ! </translation>
    </message>
    <message>
        <source>Error in PGT_ConfirmRace ! </source>
        <translation>Fout in PGT_ConfirmRace ! </translation>
    </message>
    <message>
        <source>IFDGetDevNo 失敗 !</source>
        <translation>IFDGetDevNo mislukt !</translation>
    </message>
    <message>
        <source>Error in PGT_StartRace ! </source>
        <translation>Fout in PGT_StartRace ! </translation>
    </message>
    <message>
        <source>PGT_VerifyRace Fail !</source>
        <translation>PGT_VerifyRace mislukt !</translation>
    </message>
    <message>
        <source>PGT_CloseRace Fail !</source>
        <translation>PGT_CloseRace mislukt !</translation>
    </message>
    <message>
        <source>PGT_GetRaceT2Device Fail !</source>
        <translation>PGT_GetRaceT2Device mislukt !</translation>
    </message>
    <message>
        <source>PGT_GetRaceT2Auth Fail !</source>
        <translation>PGT_GetRaceT2Auth mislukt !</translation>
    </message>
    <message>
        <source>The reading of the clock was stopped before its end; read it again.</source>
        <translation>Het uitlezen van de klok is voor het einde gestopt; lees hem opnieuw uit.</translation>
    </message>
    <message>
        <source>Some characters cannot be written in the SMS files and were replaced by &quot;?&quot;.</source>
        <translation>Sommige tekens kunnen niet in de sms-bestanden worden geschreven en zijn vervangen door &quot;?&quot;.</translation>
    </message>
</context>
<context>
    <name>OtherClockView</name>
    <message>
        <source>Member :</source>
        <translation>Lid :</translation>
    </message>
    <message>
        <source>Clock Setting</source>
        <translation>Klokinstelling</translation>
    </message>
    <message>
        <source>Marked set :</source>
        <translation>Ingekorfd :</translation>
    </message>
    <message>
        <source>Master check :</source>
        <translation>Hoofdcontrole :</translation>
    </message>
    <message>
        <source>Member check :</source>
        <translation>Controle lid :</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Aankomst</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Kiezen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tijd</translation>
    </message>
    <message>
        <source>AddNew</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Add/Edit Other Clock     </source>
        <translation>Andere klok toevoegen/wijzigen     </translation>
    </message>
</context>
<context>
    <name>RaceListView</name>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>Liberation Points Detail</source>
        <translation>Gegevens losplaats</translation>
    </message>
    <message>
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Lib. Site Abbreviation</source>
        <translation>Afkorting losplaats</translation>
    </message>
    <message>
        <source>Liberation Site</source>
        <translation>Losplaats</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Lengte</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breedte</translation>
    </message>
    <message>
        <source>Lib. Date</source>
        <translation>Losdatum</translation>
    </message>
    <message>
        <source>Lib. Time</source>
        <translation>Lostijd</translation>
    </message>
    <message>
        <source>Lib. Code</source>
        <translation>Losplaatscode</translation>
    </message>
    <message>
        <source>Customized LibPoint</source>
        <translation>Eigen losplaats</translation>
    </message>
    <message>
        <source>SunData Setting</source>
        <translation>Zonnegegevens</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>AddNew</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Club Code</source>
        <translation>Clubcode</translation>
    </message>
    <message>
        <source>Club Name</source>
        <translation>Clubnaam</translation>
    </message>
    <message>
        <source>&amp;A Add</source>
        <translation>&amp;A Toevoegen</translation>
    </message>
    <message>
        <source>&amp;D Delete</source>
        <translation>&amp;D Verwijderen</translation>
    </message>
    <message>
        <source>&amp;E Exit</source>
        <translation>&amp;E Sluiten</translation>
    </message>
    <message>
        <source>This will delete the data ?</source>
        <translation>Dit verwijdert de gegevens ?</translation>
    </message>
</context>
<context>
    <name>RaceResultView</name>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>ResultExport</source>
        <translation>Uitslag exporteren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>RaceStatusView</name>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source> Status for </source>
        <translation> Status voor </translation>
    </message>
</context>
<context>
    <name>Races</name>
    <message>
        <source>The arrival is before the liberation (%1). Save it anyway?</source>
        <translation>De aankomst ligt voor de lossing (%1). Toch opslaan?</translation>
    </message>
    <message>
        <source>Please choose the member first.</source>
        <translation>Kies eerst het lid.</translation>
    </message>
    <message>
        <source>Please choose the ring whose arrival is entered.</source>
        <translation>Kies de ring waarvan de aankomst wordt ingevoerd.</translation>
    </message>
    <message>
        <source>A date or time of the arrival or the clock check is not valid.</source>
        <translation>Een datum of tijd van de aankomst of de klokcontrole is niet geldig.</translation>
    </message>
    <message>
        <source>The race has no valid liberation date and time.</source>
        <translation>De vlucht heeft geen geldige losdatum en lostijd.</translation>
    </message>
    <message>
        <source>The race is no longer stored. Choose it again from the race list.</source>
        <translation>De vlucht bestaat niet meer. Kies ze opnieuw in de vluchtlijst.</translation>
    </message>
    <message>
        <source>Choose a race in the race list first.</source>
        <translation>Kies eerst een vlucht in de vluchtlijst.</translation>
    </message>
    <message>
        <source>Enter both the club code and the club name.</source>
        <translation>Vul zowel de clubcode als de clubnaam in.</translation>
    </message>
    <message>
        <source>The liberation date is not valid; the race is not saved.</source>
        <translation>De losdatum is niet geldig; de vlucht is niet opgeslagen.</translation>
    </message>
    <message>
        <source>Member %1 no longer exists, so there is no distance card to print.</source>
        <translation>Lid %1 bestaat niet meer; er is geen afstandskaart af te drukken.</translation>
    </message>
    <message>
        <source>Invalid character in %1 field in string %2</source>
        <translation>Ongeldig teken in veld %1 in de tekst %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>&apos;%1&apos; is geen geldige datum en tijd</translation>
    </message>
    <message>
        <source>arrival %1, liberation %2</source>
        <translation>aankomst %1, lossing %2</translation>
    </message>
    <message>
        <source>Set new liberate point find data entry error !</source>
        <translation>Nieuwe losplaats: fout in de ingevoerde gegevens !</translation>
    </message>
    <message>
        <source>Sun table, day row %1: </source>
        <translation>Zonnetabel, dagrij %1: </translation>
    </message>
    <message>
        <source> Result for </source>
        <translation> Uitslag voor </translation>
    </message>
    <message>
        <source>%1 Members sent %2 birds of which %3 were clocked</source>
        <translation>%1 leden zetten %2 duiven in, waarvan %3 geklokt</translation>
    </message>
    <message>
        <source>Race Date</source>
        <translation>Vluchtdatum</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Plaats</translation>
    </message>
    <message>
        <source>Sunset</source>
        <translation>Zonsondergang</translation>
    </message>
    <message>
        <source>Sunrise</source>
        <translation>Zonsopgang</translation>
    </message>
</context>
<context>
    <name>ReportPreview</name>
    <message>
        <source>Save as PDF</source>
        <translation>Opslaan als PDF</translation>
    </message>
</context>
<context>
    <name>Reports</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Pagina %1 van %2</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>No. of Clocks</source>
        <translation>Aantal klokken</translation>
    </message>
    <message>
        <source>Member List</source>
        <translation>Ledenlijst</translation>
    </message>
    <message>
        <source> Ring list of </source>
        <translation> Ringlijst van </translation>
    </message>
    <message>
        <source>Life Ring Number</source>
        <translation>Ringnummer</translation>
    </message>
    <message>
        <source>Sex of bird</source>
        <translation>Geslacht</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>Geslacht</translation>
    </message>
    <message>
        <source>e_Ring Assign.</source>
        <translation>E-ring toegew.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Kleur</translation>
    </message>
    <message>
        <source>Create Date</source>
        <translation>Aangemaakt</translation>
    </message>
    <message>
        <source>Assign Date</source>
        <translation>Toegewezen</translation>
    </message>
    <message>
        <source>Last Update date</source>
        <translation>Laatst gewijzigd</translation>
    </message>
    <message>
        <source>Ring List</source>
        <translation>Ringlijst</translation>
    </message>
    <message>
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Lib.Site Abbr.</source>
        <translation>Afk. losplaats</translation>
    </message>
    <message>
        <source>Liberation Site</source>
        <translation>Losplaats</translation>
    </message>
    <message>
        <source>Lib Date</source>
        <translation>Losdatum</translation>
    </message>
    <message>
        <source>Lib Time</source>
        <translation>Lostijd</translation>
    </message>
    <message>
        <source>Race List</source>
        <translation>Vluchtlijst</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>Lid</translation>
    </message>
    <message>
        <source>Loft Number</source>
        <translation>Hoknummer</translation>
    </message>
    <message>
        <source>Member Distances</source>
        <translation>Afstanden van de leden</translation>
    </message>
    <message>
        <source>Distance card of </source>
        <translation>Afstandskaart van </translation>
    </message>
    <message>
        <source>Liberation point</source>
        <translation>Losplaats</translation>
    </message>
    <message>
        <source>Club formula</source>
        <translation>Clubformule</translation>
    </message>
    <message>
        <source>Distance Card</source>
        <translation>Afstandskaart</translation>
    </message>
    <message>
        <source>Loft: %1  %2</source>
        <translation>Hok: %1  %2</translation>
    </message>
    <message>
        <source>Distances in %1, measured for the club by the %2.</source>
        <translation>Afstanden in %1, voor de club gemeten met de %2.</translation>
    </message>
    <message>
        <source>Difference: the WGS84 distance less the club formula&apos;s.</source>
        <translation>Verschil: de WGS84-afstand min die van de clubformule.</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Klok</translation>
    </message>
    <message>
        <source>Birds Marked</source>
        <translation>Duiven ingekorfd</translation>
    </message>
    <message>
        <source>Birds arrived</source>
        <translation>Duiven aangekomen</translation>
    </message>
    <message>
        <source>Race Status</source>
        <translation>Vluchtstatus</translation>
    </message>
    <message>
        <source>Pos.</source>
        <translation>Pl.</translation>
    </message>
    <message>
        <source>Pigeon</source>
        <translation>Duif</translation>
    </message>
    <message>
        <source>Flying Time</source>
        <translation>Vliegtijd</translation>
    </message>
    <message>
        <source>Yards/min</source>
        <translation>Yards/min</translation>
    </message>
    <message>
        <source>M/min</source>
        <translation>M/min</translation>
    </message>
    <message>
        <source>Dist.</source>
        <translation>Afst.</translation>
    </message>
    <message>
        <source>Race Result</source>
        <translation>Vluchtuitslag</translation>
    </message>
    <message>
        <source>Signed :</source>
        <translation>Getekend :</translation>
    </message>
    <message>
        <source>Race Entry</source>
        <translation>Inkorving</translation>
    </message>
    <message>
        <source>Corvel   -   Official   Race   Entry</source>
        <translation>Corvel   -   Officiële   inkorving</translation>
    </message>
    <message>
        <source>Club :</source>
        <translation>Club :</translation>
    </message>
    <message>
        <source>Lib Date :</source>
        <translation>Losdatum :</translation>
    </message>
    <message>
        <source>Lib Site          :</source>
        <translation>Losplaats          :</translation>
    </message>
    <message>
        <source>Flight             :</source>
        <translation>Vlucht             :</translation>
    </message>
    <message>
        <source>Marker :</source>
        <translation>Inkorver :</translation>
    </message>
    <message>
        <source>Marked  :</source>
        <translation>Ingekorfd  :</translation>
    </message>
    <message>
        <source>Last Marked  :</source>
        <translation>Laatst ingekorfd  :</translation>
    </message>
    <message>
        <source>Print on         :</source>
        <translation>Afgedrukt op         :</translation>
    </message>
    <message>
        <source>Flyer&apos;s Name :</source>
        <translation>Naam liefhebber :</translation>
    </message>
    <message>
        <source>Flyer&apos;s Street :</source>
        <translation>Straat liefhebber :</translation>
    </message>
    <message>
        <source>Town  /  City  :</source>
        <translation>Plaats  :</translation>
    </message>
    <message>
        <source>Post Code     :</source>
        <translation>Postcode     :</translation>
    </message>
    <message>
        <source>Telephone No.:</source>
        <translation>Telefoon :</translation>
    </message>
    <message>
        <source>Loft Number  :</source>
        <translation>Hoknummer  :</translation>
    </message>
    <message>
        <source>Set Time        :</source>
        <translation>Insteltijd        :</translation>
    </message>
    <message>
        <source>Flyer&apos;s Clock : </source>
        <translation>Klok liefhebber : </translation>
    </message>
    <message>
        <source>Clock  Details :</source>
        <translation>Klokgegevens :</translation>
    </message>
    <message>
        <source>Key Code      :</source>
        <translation>Sleutelcode      :</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>NR.</translation>
    </message>
    <message>
        <source>Bird</source>
        <translation>Duif</translation>
    </message>
    <message>
        <source>e-Ring</source>
        <translation>e-ring</translation>
    </message>
    <message>
        <source>Marked Day / Time</source>
        <translation>Ingekorfd dag / tijd</translation>
    </message>
    <message>
        <source>Pools</source>
        <translation>Poules</translation>
    </message>
    <message>
        <source>Total hens  :</source>
        <translation>Totaal duivinnen  :</translation>
    </message>
    <message>
        <source>Total cocks :</source>
        <translation>Totaal doffers :</translation>
    </message>
    <message>
        <source>Yearlings   :</source>
        <translation>Jaarlingen   :</translation>
    </message>
    <message>
        <source>Clock Checked</source>
        <translation>Klok gecontroleerd</translation>
    </message>
    <message>
        <source>Corvel   -   Official   Race list</source>
        <translation>Corvel   -   Officiële   vluchtlijst</translation>
    </message>
    <message>
        <source>RaceCode : </source>
        <translation>Vluchtcode : </translation>
    </message>
    <message>
        <source>Lib Site         :</source>
        <translation>Losplaats         :</translation>
    </message>
    <message>
        <source>Clock  Details  :</source>
        <translation>Klokgegevens  :</translation>
    </message>
    <message>
        <source>Authorization Key          :</source>
        <translation>Autorisatiesleutel          :</translation>
    </message>
    <message>
        <source>Fancier          :</source>
        <translation>Liefhebber          :</translation>
    </message>
    <message>
        <source>Loft Number       :</source>
        <translation>Hoknummer       :</translation>
    </message>
    <message>
        <source>Loft Latitude  :</source>
        <translation>Breedte hok  :</translation>
    </message>
    <message>
        <source>Loft Longitude    :</source>
        <translation>Lengte hok    :</translation>
    </message>
    <message>
        <source>GPS Latitude :</source>
        <translation>GPS-breedte :</translation>
    </message>
    <message>
        <source>GPS Longitude   :</source>
        <translation>GPS-lengte   :</translation>
    </message>
    <message>
        <source>Clock set by radio clock :</source>
        <translation>Klok gezet met radioklok :</translation>
    </message>
    <message>
        <source>Radio Clock       :</source>
        <translation>Radioklok       :</translation>
    </message>
    <message>
        <source>Time at evalution :</source>
        <translation>Tijd bij aflezen :</translation>
    </message>
    <message>
        <source>Ring-Nr.</source>
        <translation>Ringnr.</translation>
    </message>
    <message>
        <source>Clocking
Date      Time</source>
        <translation>Geklokt
Datum      Tijd</translation>
    </message>
    <message>
        <source>SecretNumber
Giv./Read/Checked</source>
        <translation>Geheim nummer
Geg./Gel./Gecontr.</translation>
    </message>
    <message>
        <source>Clock Check</source>
        <translation>Klokcontrole</translation>
    </message>
    <message>
        <source>Rank Report</source>
        <translation>Rangschikking</translation>
    </message>
    <message>
        <source>Date :</source>
        <translation>Datum :</translation>
    </message>
    <message>
        <source>Liberate :</source>
        <translation>Losplaats :</translation>
    </message>
    <message>
        <source>RaceCode :</source>
        <translation>Vluchtcode :</translation>
    </message>
    <message>
        <source>Total :</source>
        <translation>Totaal :</translation>
    </message>
    <message>
        <source>Yds/min</source>
        <translation>Yds/min</translation>
    </message>
    <message>
        <source>Ring Particulars </source>
        <translation>Ringgegevens </translation>
    </message>
    <message>
        <source>Color </source>
        <translation>Kleur </translation>
    </message>
    <message>
        <source>Clock /    day</source>
        <translation>Klok /    dag</translation>
    </message>
    <message>
        <source>Net Flying Time :</source>
        <translation>Netto vliegtijd :</translation>
    </message>
    <message>
        <source>Winning Margin :</source>
        <translation>Winstmarge :</translation>
    </message>
    <message>
        <source>The list to print has no field %1.</source>
        <translation>De af te drukken lijst heeft geen veld %1.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is geen geldig geheel getal</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Het rapport kon niet worden afgedrukt.</translation>
    </message>
    <message>
        <source>The report could not be written to %1: %2</source>
        <translation>Het rapport kon niet naar %1 worden geschreven: %2</translation>
    </message>
</context>
<context>
    <name>RingListView</name>
    <message>
        <source>Number of rings :</source>
        <translation>Aantal ringen :</translation>
    </message>
    <message>
        <source>000</source>
        <translation>000</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>Bird Color Maintain</source>
        <translation>Kleuren beheren</translation>
    </message>
    <message>
        <source>Color Code :</source>
        <translation>Kleurcode :</translation>
    </message>
    <message>
        <source>Color Name :</source>
        <translation>Kleurnaam :</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Association :</source>
        <translation>Bond :</translation>
    </message>
    <message>
        <source>Birth Year:</source>
        <translation>Geboortejaar:</translation>
    </message>
    <message>
        <source>Registration Letter :</source>
        <translation>Registratieletter :</translation>
    </message>
    <message>
        <source>Registration Number :</source>
        <translation>Registratienummer :</translation>
    </message>
    <message>
        <source>Upper registration number :</source>
        <translation>Hoogste registratienummer :</translation>
    </message>
    <message>
        <source>Sex of the bird :</source>
        <translation>Geslacht van de duif :</translation>
    </message>
    <message>
        <source>Bird color :</source>
        <translation>Kleur :</translation>
    </message>
    <message>
        <source>Comment :</source>
        <translation>Opmerking :</translation>
    </message>
    <message>
        <source>Spreadsheet Import</source>
        <translation>Importeren uit rekenblad</translation>
    </message>
    <message>
        <source>Spreadsheet Export</source>
        <translation>Exporteren naar rekenblad</translation>
    </message>
    <message>
        <source>AddNew</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Add a Range</source>
        <translation>Reeks toevoegen</translation>
    </message>
    <message>
        <source>&amp;A Add</source>
        <translation>&amp;A Toevoegen</translation>
    </message>
    <message>
        <source>&amp;D Delete</source>
        <translation>&amp;D Verwijderen</translation>
    </message>
    <message>
        <source>&amp;E exit</source>
        <translation>&amp;E sluiten</translation>
    </message>
    <message>
        <source>This will delete the data ?</source>
        <translation>Dit verwijdert de gegevens ?</translation>
    </message>
</context>
<context>
    <name>Season</name>
    <message>
        <source>%1 must be a whole number from %2 to %3.</source>
        <translation>%1 moet een geheel getal zijn van %2 tot %3.</translation>
    </message>
    <message>
        <source>The prize ratio</source>
        <translation>De prijsverhouding</translation>
    </message>
    <message>
        <source>The cap must be a whole number from 0 (no cap) to %1.</source>
        <translation>Het plafond moet een geheel getal zijn van 0 (geen plafond) tot %1.</translation>
    </message>
    <message>
        <source>The minimum prizes</source>
        <translation>Het minimum aantal prijzen</translation>
    </message>
    <message>
        <source>Give the season a name.</source>
        <translation>Geef het seizoen een naam.</translation>
    </message>
    <message>
        <source>The season&apos;s name is not accepted: at most %1 characters.</source>
        <translation>De naam van het seizoen wordt niet aanvaard: hoogstens %1 tekens.</translation>
    </message>
    <message>
        <source>The season&apos;s year</source>
        <translation>Het jaar van het seizoen</translation>
    </message>
    <message>
        <source>Choose the races that count for the season.</source>
        <translation>Kies de vluchten die meetellen voor het seizoen.</translation>
    </message>
    <message>
        <source>The race %1 is counted twice.</source>
        <translation>De vlucht %1 telt twee keer mee.</translation>
    </message>
    <message>
        <source>The race %1 is given twice.</source>
        <translation>De vlucht %1 is twee keer opgegeven.</translation>
    </message>
    <message>
        <source>Ace pigeons by coefficient</source>
        <translation>Asduiven op coëfficiënt</translation>
    </message>
    <message>
        <source>Ace pigeons by points</source>
        <translation>Asduiven op punten</translation>
    </message>
    <message>
        <source>Loft championship</source>
        <translation>Hokkampioenschap</translation>
    </message>
    <message>
        <source>Average speed</source>
        <translation>Gemiddelde snelheid</translation>
    </message>
    <message>
        <source>Season results</source>
        <translation>Seizoensuitslagen</translation>
    </message>
    <message>
        <source>Race by race: </source>
        <translation>Per vlucht: </translation>
    </message>
    <message>
        <source>Race by race:</source>
        <translation>Per vlucht:</translation>
    </message>
</context>
<context>
    <name>SeasonView</name>
    <message>
        <source>Season results</source>
        <translation>Seizoensuitslagen</translation>
    </message>
    <message>
        <source>Season</source>
        <translation>Seizoen</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Naam:</translation>
    </message>
    <message>
        <source>&amp;Year:</source>
        <translation>&amp;Jaar:</translation>
    </message>
    <message>
        <source>&amp;Birds per prize:</source>
        <translation>&amp;Duiven per prijs:</translation>
    </message>
    <message>
        <source>C&amp;ap (0: none):</source>
        <translation>&amp;Plafond (0: geen):</translation>
    </message>
    <message>
        <source>&amp;Minimum prizes:</source>
        <translation>&amp;Minimum prijzen:</translation>
    </message>
    <message>
        <source>Races that count:</source>
        <translation>Meetellende vluchten:</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>&amp;Table:</source>
        <translation>&amp;Tabel:</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Tonen</translation>
    </message>
    <message>
        <source>Race by race:</source>
        <translation>Per vlucht:</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporteren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete the season &quot;%1&quot;? Its races stay.</source>
        <translation>Seizoen &quot;%1&quot; verwijderen? De vluchten blijven.</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>The distances to %1 liberation point(s) were computed again by the %2.</source>
        <translation>De afstanden tot %1 losplaats(en) zijn opnieuw berekend met de %2.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Het bestand %1 bestaat niet.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>De map %1 kan niet worden gemaakt</translation>
    </message>
    <message>
        <source>The start-up backup failed: %1</source>
        <translation>De back-up bij het starten is mislukt: %1</translation>
    </message>
    <message>
        <source>No club database is named: correct ZAVR.udl first.</source>
        <translation>Er is geen clubdatabase opgegeven: verbeter eerst ZAVR.udl.</translation>
    </message>
    <message>
        <source>The club database still has unfinished changes (%1).</source>
        <translation>De clubdatabase heeft nog onafgewerkte wijzigingen (%1).</translation>
    </message>
    <message>
        <source>The club settings were not saved: the club database is not open.</source>
        <translation>De clubinstellingen zijn niet opgeslagen: de clubdatabase is niet open.</translation>
    </message>
    <message>
        <source>Computing the loft distances again</source>
        <translation>De hokafstanden worden opnieuw berekend</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid backup age: enter a whole number of days from 0 to 65535.</source>
        <translation>&apos;%1&apos; is geen geldige back-upleeftijd: geef een geheel aantal dagen van 0 tot 65535.</translation>
    </message>
    <message>
        <source>

The club settings could not be saved. Leave the Setup page without saving them?</source>
        <translation>

De clubinstellingen konden niet worden opgeslagen. De pagina Instellingen verlaten zonder ze op te slaan?</translation>
    </message>
    <message>
        <source>

Coordinates that could not be read (those distances are 0):
</source>
        <translation>

Coördinaten die niet konden worden gelezen (die afstanden zijn 0):
</translation>
    </message>
    <message>
        <source>

The distances were not computed again: the stored distances are as they were.</source>
        <translation>

De afstanden zijn niet opnieuw berekend: de opgeslagen afstanden zijn ongewijzigd.</translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <translation>%1 is geen bestand.</translation>
    </message>
    <message>
        <source>%1 is not a backup of this program: %2</source>
        <translation>%1 is geen back-up van dit programma: %2</translation>
    </message>
    <message>
        <source>it is damaged (%1).</source>
        <translation>het is beschadigd (%1).</translation>
    </message>
</context>
<context>
    <name>SmsDownloadTab</name>
    <message>
        <source>Race Code :</source>
        <translation>Vluchtcode :</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>The club in %1 is already open in another window of Corvel Club Management (%2).

Open it read-only here (nothing can be changed), or quit?</source>
        <translation>De club in %1 is al geopend in een ander venster van Corvel Club Management (%2).

Hier alleen-lezen openen (er kan niets worden gewijzigd), of afsluiten?</translation>
    </message>
    <message>
        <source>The club in %1 cannot be locked for this window: its lock file %2 cannot be made (%3).

Open it read-only here (nothing can be changed), or quit?</source>
        <translation>De club in %1 kan voor dit venster niet worden vergrendeld: het vergrendelbestand %2 kan niet worden aangemaakt (%3).

Hier alleen-lezen openen (er kan niets worden gewijzigd), of afsluiten?</translation>
    </message>
    <message>
        <source>Open read-only</source>
        <translation>Alleen-lezen openen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>The club database %1 does not exist.

The folder Backup holds a backup of %2:
%3

Restore this backup, create a new empty club database, or quit?</source>
        <translation>De clubdatabase %1 bestaat niet.

De map Backup bevat een back-up van %2:
%3

Deze back-up terugzetten, een nieuwe lege clubdatabase aanmaken, of afsluiten?</translation>
    </message>
    <message>
        <source>Restore the newest backup</source>
        <translation>De nieuwste back-up terugzetten</translation>
    </message>
    <message>
        <source>Create a new empty club database</source>
        <translation>Een nieuwe lege clubdatabase aanmaken</translation>
    </message>
</context>
<context>
    <name>SunDataPanel</name>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About Corvel Club Management</source>
        <translation>Over Corvel Club Management</translation>
    </message>
    <message>
        <source>Copyright 2026 The Corvel Club Management developers. All rights reserved: no licence to copy, modify or distribute this program has been granted.</source>
        <translation>Copyright 2026 de ontwikkelaars van Corvel Club Management. Alle rechten voorbehouden: er is geen licentie verleend om dit programma te kopiëren, te wijzigen of te verspreiden.</translation>
    </message>
    <message>
        <source>Data folder:</source>
        <translation>Gegevensmap:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>&amp;Open Data Folder</source>
        <translation>&amp;Gegevensmap openen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>(read-only)</source>
        <translation>(alleen lezen)</translation>
    </message>
</context>
<context>
    <name>TfrmClockOP</name>
    <message>
        <source>Clock Operation</source>
        <translation>Klokbediening</translation>
    </message>
    <message>
        <source>Matching</source>
        <translation>Koppelen</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>Inkorven</translation>
    </message>
    <message>
        <source>CreateTimer Train</source>
        <translation>Klok training aanmaken</translation>
    </message>
    <message>
        <source>Create Timer Race</source>
        <translation>Klok vlucht aanmaken</translation>
    </message>
    <message>
        <source>UpLoad Timer Result</source>
        <translation>Klokuitslag inlezen</translation>
    </message>
    <message>
        <source>SMS Download</source>
        <translation>SMS-download</translation>
    </message>
</context>
<context>
    <name>TfrmDeviceSimulator</name>
    <message>
        <source>Device simulator</source>
        <translation>Apparaatsimulator</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Poorten</translation>
    </message>
    <message>
        <source>COM1: nothing</source>
        <translation>COM1: niets</translation>
    </message>
    <message>
        <source>COM2: nothing</source>
        <translation>COM2: niets</translation>
    </message>
    <message>
        <source>Port :</source>
        <translation>Poort :</translation>
    </message>
    <message>
        <source>Connect the ring reader</source>
        <translation>Ringlezer aansluiten</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Loskoppelen</translation>
    </message>
    <message>
        <source>Ring reader</source>
        <translation>Ringlezer</translation>
    </message>
    <message>
        <source>Ring on the reader: none</source>
        <translation>Ring op de lezer: geen</translation>
    </message>
    <message>
        <source>Member :</source>
        <translation>Lid :</translation>
    </message>
    <message>
        <source>Pigeon :</source>
        <translation>Duif :</translation>
    </message>
    <message>
        <source>Lay the pigeon&apos;s ring</source>
        <translation>Ring van de duif leggen</translation>
    </message>
    <message>
        <source>Lay a new ring</source>
        <translation>Nieuwe ring leggen</translation>
    </message>
    <message>
        <source>Lay a forged ring</source>
        <translation>Valse ring leggen</translation>
    </message>
    <message>
        <source>Take the ring away</source>
        <translation>Ring wegnemen</translation>
    </message>
    <message>
        <source>Clocks</source>
        <translation>Klokken</translation>
    </message>
    <message>
        <source>Clock :</source>
        <translation>Klok :</translation>
    </message>
    <message>
        <source>Connect to the port</source>
        <translation>Aan de poort aansluiten</translation>
    </message>
    <message>
        <source>Arrivals</source>
        <translation>Aankomsten</translation>
    </message>
    <message>
        <source>Time :</source>
        <translation>Tijd :</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Nu</translation>
    </message>
    <message>
        <source>Add arrival</source>
        <translation>Aankomst toevoegen</translation>
    </message>
    <message>
        <source>Ring on the reader: %1</source>
        <translation>Ring op de lezer: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>geen</translation>
    </message>
    <message>
        <source>Answer after (ms) :</source>
        <translation>Antwoord na (ms) :</translation>
    </message>
    <message>
        <source>How long every call over a port waits for its answer, as on a slow line</source>
        <translation>Hoe lang elke oproep via een poort op het antwoord wacht, zoals op een trage lijn</translation>
    </message>
    <message>
        <source>Set the delay</source>
        <translation>Vertraging instellen</translation>
    </message>
    <message>
        <source>Runs fast by (s) :</source>
        <translation>Loopt voor met (s) :</translation>
    </message>
    <message>
        <source>How far the chosen clock runs ahead of the master time; negative when it runs slow</source>
        <translation>Hoeveel de gekozen klok voorloopt op de hoofdtijd; negatief als hij achterloopt</translation>
    </message>
    <message>
        <source>Set the clock&apos;s error</source>
        <translation>Afwijking van de klok instellen</translation>
    </message>
</context>
<context>
    <name>TfrmHome</name>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>TfrmMember</name>
    <message>
        <source>Member</source>
        <translation>Lid</translation>
    </message>
    <message>
        <source>Edit Member</source>
        <translation>Lid wijzigen</translation>
    </message>
    <message>
        <source>Delete Member</source>
        <translation>Lid verwijderen</translation>
    </message>
    <message>
        <source>---------------------</source>
        <translation>---------------------</translation>
    </message>
    <message>
        <source>Member Rings List</source>
        <translation>Ringen van het lid</translation>
    </message>
    <message>
        <source>Member Clocks</source>
        <translation>Klokken van het lid</translation>
    </message>
    <message>
        <source>Distance Card</source>
        <translation>Afstandskaart</translation>
    </message>
    <message>
        <source>Edit Ring</source>
        <translation>Ring wijzigen</translation>
    </message>
    <message>
        <source>Delete Ring</source>
        <translation>Ring verwijderen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
</context>
<context>
    <name>TfrmMenu</name>
    <message>
        <source>&amp;H Home</source>
        <translation>&amp;H Start</translation>
    </message>
    <message>
        <source>&amp;C Clock Operation</source>
        <translation>&amp;C Klokbediening</translation>
    </message>
    <message>
        <source>&amp;M Member</source>
        <translation>&amp;M Leden</translation>
    </message>
    <message>
        <source>&amp;R Races</source>
        <translation>&amp;R Vluchten</translation>
    </message>
    <message>
        <source>&amp;S Setup</source>
        <translation>&amp;S Instellingen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;Open club folder...</source>
        <translation>Clubmap &amp;openen...</translation>
    </message>
    <message>
        <source>&amp;Recent club folders</source>
        <translation>&amp;Recente clubmappen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>He&amp;lp</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>&amp;Handleiding</translation>
    </message>
    <message>
        <source>&amp;About Corvel Club Management</source>
        <translation>&amp;Over Corvel Club Management</translation>
    </message>
    <message>
        <source>Read-only: the club is open in another window</source>
        <translation>Alleen lezen: de club is open in een ander venster</translation>
    </message>
    <message>
        <source>Open club folder</source>
        <translation>Clubmap openen</translation>
    </message>
    <message>
        <source>The club of %1 is already open.</source>
        <translation>De club van %1 is al open.</translation>
    </message>
    <message>
        <source>There is no folder %1.</source>
        <translation>De map %1 bestaat niet.</translation>
    </message>
    <message>
        <source>The folder %1 holds no club. Make a new club there?</source>
        <translation>De map %1 bevat geen club. Daar een nieuwe club maken?</translation>
    </message>
    <message>
        <source>Access DB Backup Now, Pls. Wait !</source>
        <translation>Back-up van de database, even geduld !</translation>
    </message>
</context>
<context>
    <name>TfrmRace</name>
    <message>
        <source>Race Points</source>
        <translation>Losplaatsen</translation>
    </message>
    <message>
        <source>Edit Point</source>
        <translation>Losplaats wijzigen</translation>
    </message>
    <message>
        <source>Delete Point</source>
        <translation>Losplaats verwijderen</translation>
    </message>
    <message>
        <source>-------------------------</source>
        <translation>-------------------------</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Afstand</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Uitslag</translation>
    </message>
    <message>
        <source>Add/Edit other Clock</source>
        <translation>Andere klok toevoegen/wijzigen</translation>
    </message>
    <message>
        <source>Season results</source>
        <translation>Seizoensuitslagen</translation>
    </message>
</context>
<context>
    <name>TfrmSetup</name>
    <message>
        <source>Setup</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Name :</source>
        <translation>Naam :</translation>
    </message>
    <message>
        <source>Club Abbreviation :</source>
        <translation>Clubafkorting :</translation>
    </message>
    <message>
        <source>Club address :</source>
        <translation>Adres club :</translation>
    </message>
    <message>
        <source>Street :</source>
        <translation>Straat :</translation>
    </message>
    <message>
        <source>Town/City</source>
        <translation>Plaats</translation>
    </message>
    <message>
        <source>Post Code :</source>
        <translation>Postcode :</translation>
    </message>
    <message>
        <source>Association :</source>
        <translation>Bond :</translation>
    </message>
    <message>
        <source>Langue :</source>
        <translation>Taal :</translation>
    </message>
    <message>
        <source>Mode :</source>
        <translation>Eenheid :</translation>
    </message>
    <message>
        <source>Distance model :</source>
        <translation>Afstandsmodel :</translation>
    </message>
    <message>
        <source>Backup databases :</source>
        <translation>Back-up databases :</translation>
    </message>
    <message>
        <source>What is the maximum age</source>
        <translation>Wat is de maximale leeftijd</translation>
    </message>
    <message>
        <source>of then databases backup ? </source>
        <translation>van de databaseback-up ? </translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Dag</translation>
    </message>
    <message>
        <source>Load Backup</source>
        <translation>Back-up terugzetten</translation>
    </message>
    <message>
        <source>Back Now</source>
        <translation>Nu back-up</translation>
    </message>
    <message>
        <source>System datail :</source>
        <translation>Systeemgegevens :</translation>
    </message>
    <message>
        <source>Program Version :</source>
        <translation>Programmaversie :</translation>
    </message>
    <message>
        <source>V6.0</source>
        <translation>V6.0</translation>
    </message>
    <message>
        <source>Corvel V6  Vervision :</source>
        <translation>Corvel V6  versie :</translation>
    </message>
</context>
<context>
    <name>UploadResultTab</name>
    <message>
        <source>Race Code :</source>
        <translation>Vluchtcode :</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>The clock being read</source>
        <translation>De klok die wordt uitgelezen</translation>
    </message>
    <message>
        <source>Race day : the members&apos; clocks</source>
        <translation>Vluchtdag : de klokken van de leden</translation>
    </message>
</context>
<context>
    <name>UserGuideWindow</name>
    <message>
        <source>Corvel Club Management - User Guide</source>
        <translation>Corvel Club Management - Handleiding</translation>
    </message>
</context>
</TS>
