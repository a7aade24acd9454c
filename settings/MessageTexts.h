/*
 * Pairs each user-facing message with a numeric id as a constexpr cf::TResStringRec, grouped by
 * the part of the program that shows it: 10xx start-up, 11xx services, 12xx bouquets, 13xx
 * options, 14xx saving and loading a folder, and 15xx mostly the receiver link. The All array
 * collects the records so that a check and module builders can walk them. A record left out of All
 * escapes the uniqueness check and is not seen by module builders. LoadRs and LoadRsFmt at the end
 * are the two ways to obtain a text.
 */
#pragma once

// The program's message texts with their fixed ids: a language module
// translates a text by a string resource named after its id, so an id never
// changes meaning once given. Ids are unique across the table (a test checks
// it); new texts take the next free number of their group. The ids 900 to 916
// belong to the message dialogs' titles and buttons (controls/MessDlgTexts.h).
//
// A text that carries values has placeholders ("%s", or "%0:s" and so on
// where a value appears twice) and is fetched with LoadRsFmt, so a
// translation can place the values where its language wants them.

#include "platform/ResStrings.h"

#include <array>

namespace rs {

using cf::TResStringRec;

// Start-up, shutdown and the top row of the main window.
inline constexpr TResStringRec UnsavedChanges{1001, "Your changes have not been saved : Proceeed anyway ?"};
inline constexpr TResStringRec HaltQuestion{1002, "Program will be halted : Are you sure ?"};
inline constexpr TResStringRec RefreshAfterTp{1003, "After transponder changes service's list must be refresh "};
// Ends in a Windows "\r\n" line break and carries no placeholder, so anything shown after it is
// not part of this record. A translation that drops the break joins the text to what follows.
inline constexpr TResStringRec ExportedTo{1004, "Settings exported (CSV) ordered by Bouquet on \r\n"};
// Has one placeholder for the profile name or names, so several damaged profiles arrive as one
// joined value.
inline constexpr TResStringRec DamagedProfiles{
    1005, "Receiver profile(s) %s in the configuration are damaged (values missing) and were left out"};

// Lists and service commands.
inline constexpr TResStringRec NotInServiceListFilter{1101, "Service not in service list : change TYPE and/or SAT"};
// Has the same wording as 1101 without the filter hint; the two ids let a translation word each
// case on its own.
inline constexpr TResStringRec NotInServiceList{1102, "Service not in service list "};
inline constexpr TResStringRec DeleteServices{1103, "All selected services will be removed from all list : are you sure  ? "};
inline constexpr TResStringRec DeleteSatellite{
    1104, "All services in the selected satellite will be removed from all list : are you sure  ?"};
// Caption and prompt pairs such as 1105 and 1106, or 1204 and 1205, are separate records, so each
// is translated under its own id. The prompts end in a blank.
inline constexpr TResStringRec FindChannelCaption{1105, "Find Channel"};
inline constexpr TResStringRec FindChannelPrompt{1106, "Insert service name "};
// The service details dialog's refusals.
inline constexpr TResStringRec SameServiceRefused{
    1107, "The service %s (number %s) has this Service Id, transponder and type already : "
          "the receiver could not tell the two apart"};
// The escaped quotes put a literal "," into the text; the text takes no value.
inline constexpr TResStringRec PackageTextRefused{
    1108, "A package name cannot hold \",\" nor a line break : the receiver would cut it there"};

// Bouquet and entry commands.
inline constexpr TResStringRec DeleteLists{1201, "All selected provider/userbouquets will be deleted : are you sure  ?"};
inline constexpr TResStringRec RemoveEmptyLists{1202, "All empty provider/userbouquets will be deleted : are you sure  ? "};
inline constexpr TResStringRec RemoveEntries{1203, "All selected services will be removed from the list : are you sure  ? "};
inline constexpr TResStringRec InsertBouquetCaption{1204, "Insert Bouquet"};
inline constexpr TResStringRec InsertNamePrompt{1205, "Insert name "};
inline constexpr TResStringRec RenameBouquetCaption{1206, "Rename Bouquet"};
inline constexpr TResStringRec InsertNewNamePrompt{1207, "Insert new name "};
inline constexpr TResStringRec InsertMarkerCaption{1208, "Insert Marker"};
inline constexpr TResStringRec RenameDescriptionCaption{1209, "Rename description"};
inline constexpr TResStringRec RenameServiceCaption{1210, "Rename service"};
// Ends with a Windows line break and an opening parenthesis that is left open, unlike the plain
// "\n" used by most texts here.
inline constexpr TResStringRec RenameServicePrompt{1211, "Insert new service name \r\n("};
// Takes two values in order: first what should hold the service, then the entry itself. The "\n"
// splits the text into two lines.
inline constexpr TResStringRec UnknownServiceEntry{
    1290, "This entry names a service that %s does not hold : %s\nThe bouquet keeps it as it is: the receiver plays it "
          "when it finds the service."};

// Options window.
inline constexpr TResStringRec DefaultProfileNotDeleted{1301, "This profile is one of the default ones and cannot be delete "};
// The bounds 1 and 65535 are fixed words in the text, not values. The text ends with " : " and has
// no placeholder.
inline constexpr TResStringRec PortNotNumber{1302, "The port must be a whole number from 1 to 65535 : "};
inline constexpr TResStringRec SaveProfileCaption{1303, "Save current profile"};
inline constexpr TResStringRec SaveOptionsCaption{1304, "Save options"};

// Saving a settings folder, and finishing or undoing a save that was cut off.
inline constexpr TResStringRec FilesNotFound{1401, "File(s) not found : cannot proceed"};
inline constexpr TResStringRec SaveFormatQuestion{1402, "Loaded file is %s\u00A0but you are saving %s.Are you sure ?"};
// Beneath that question, what the format written cannot hold.
inline constexpr TResStringRec FormatLossHeading{1428, "\n\n%s cannot hold all of this set:"};
// Each loss line starts with "\n" and ends with a placeholder for what is affected, so lines added
// after FormatLossHeading stack one per line.
inline constexpr TResStringRec DvbS2Lost{
    1429, "\n- DVB-S2 transponders written as DVB-S, without their system, modulation, roll-off and pilot : %s"};
// Takes two values: the format that cannot write those FECs, then what is affected.
inline constexpr TResStringRec FecLost{1430, "\n- FECs that %s cannot write, written as Auto : %s"};
// Ids jump to 1490 after 1430, so this group of loss lines spans 1428 to 1430 and 1490 to 1494.
inline constexpr TResStringRec WhiteListLost{1490, "\n- White list entries, not written as %s has no white list : %s"};
inline constexpr TResStringRec PilotLost{
    1491, "\n- DVB-S2 transponders written without their pilot (On or Off), left to the receiver : %s"};
inline constexpr TResStringRec ScanFlagsLost{1492, "\n- Transponders written without their scan flags : %s"};
inline constexpr TResStringRec FurtherFieldsLost{
    1493, "\n- Transponders written without their further fields (stream id, PLS and the like) : %s"};
// Takes two values with the format first, as FecLost and WhiteListLost do. The other loss lines
// take one value.
inline constexpr TResStringRec StreamsLost{
    1494, "\n- Stream entries left out of the bouquets, as %s plays no Enigma 2 stream : %s"};
// 1403 and 1404 carry the same message with and without the reason, so the reason can be omitted
// without an empty placeholder.
inline constexpr TResStringRec CannotSaveIntoFolder{1403, "Cannot save into the folder %s : %s"};
inline constexpr TResStringRec CannotSaveIntoFolderPlain{1404, "Cannot save into the folder %s"};
// Begins with "\n" so that it continues another message on a new line, like the other texts here
// that open with a line break.
inline constexpr TResStringRec FolderLeftAsItWas{1405, "\nThe folder %s was left as it was."};
inline constexpr TResStringRec CannotSaveFile{1406, "Cannot save %s : %s"};
// The value comes straight after the colon with no blank; SaveNotSettled and SaveLeftEntries end
// the same way.
inline constexpr TResStringRec FolderNotFullyRestored{1407, "\nThe folder could not be fully restored:%s"};
// Takes three values in order: the file, what it was to be restored from, and the reason.
inline constexpr TResStringRec FileNotRestored{1408, "%s could not be restored from %s : %s"};
inline constexpr TResStringRec SaveNotRecorded{1409, "The save cannot be recorded : %s : nothing was saved"};
inline constexpr TResStringRec SaveFolderMissing{1410, "The folder %s does not exist : nothing was saved"};
inline constexpr TResStringRec SaveFolderUnusable{1411, "The folder %s cannot be used : %s"};
inline constexpr TResStringRec SaveFolderNotWritable{1412, "The folder %s cannot be written : %s : nothing was saved"};
inline constexpr TResStringRec NewFilesNotListed{1413, "The new settings files cannot be listed : %s : nothing was saved"};
inline constexpr TResStringRec SaveFolderNotReadable{1414, "The folder %s cannot be read : %s : nothing was saved"};
// Takes three values: the folder, the reasons after the colon, and the place where that save's
// files are kept.
inline constexpr TResStringRec SaveNotSettled{
    1415, "A save into the folder %s was interrupted. It could not be finished nor undone:%s\n"
          "The files of that save are kept in %s."};
// SaveCompleted, SaveUndone and SaveUndoneFolderChanged report how an interrupted save was
// settled. SaveNotSettled covers the case where it could be neither finished nor undone.
inline constexpr TResStringRec SaveCompleted{
    1416, "A save into the folder %s was interrupted. It has now been completed: the folder holds the settings that "
          "were being saved."};
inline constexpr TResStringRec SaveUndone{
    1417, "A save into the folder %s was interrupted. It has been undone: the folder holds the settings it had before."};
inline constexpr TResStringRec SaveFolderBusy{
    1450, "Another save into the folder %s is still running : nothing was saved. Save again when it has finished."};
// Takes two values: the folder, then what changed in it after the interrupted save.
inline constexpr TResStringRec SaveUndoneFolderChanged{
    1451, "A save into the folder %s was interrupted. It has been undone, as %s changed in the folder after it: the "
          "folder holds what it holds now."};
inline constexpr TResStringRec SaveLeftEntries{
    1452, "A save into the folder %s left entries behind that were not its own to remove (a mount point, a folder "
          "that cannot be moved back) : they are kept where they are:%s"};
// Loading a folder: what follows "File(s) not found : cannot proceed", and
// the lines and the closing words of the error report.
inline constexpr TResStringRec FolderLookedAt{
    1418, "\nFolder : %s\nFiles looked for : lamedb, or services and bouquets"};
// Like FolderLookedAt, it starts with "\n"; its value names the files that were not found.
inline constexpr TResStringRec FilesMissing{1419, "\nNot found : %s"};
// Newer receivers keep their services in lamedb5 alone.
inline constexpr TResStringRec ServicesInLamedb5{
    1599, "\nThe folder holds its services in lamedb5, which this program does not read : it reads lamedb "
          "(Enigma 2) and services (Enigma 1)"};
// The same for the compare dialog, which reads one file of a folder.
inline constexpr TResStringRec CompareFolderLookedAt{1427, "\nFolder : %s\nFiles looked for : services, or lamedb"};
// Takes two values: the file, then the reason. IsAFolder and NotAPlainFile are worded as
// lower-case clauses that read naturally in that place.
inline constexpr TResStringRec FileUnreadable{1420, "\n%s is there but cannot be read : %s"};
inline constexpr TResStringRec FileNotLoaded{1421, "- File <%s> cannot be read : not loaded (%s)"};
// Takes three values in order: file name, transponder count and service count. For example,
// lamedb, 120 and 3400 give "- File <lamedb> ends early (cut off before its final end) : 120
// transponders and 3400 services read".
inline constexpr TResStringRec ServicesFileEndsEarly{
    1422, "- File <%s> ends early (cut off before its final end) : %s transponders and %s services read"};
// Opens with a blank, not a line break, so it continues the line it is joined to.
inline constexpr TResStringRec ReportNotAllLoaded{
    1423, " Not everything could be loaded : the settings shown lack what the lines above name"};
inline constexpr TResStringRec IsAFolder{1424, "it is a folder"};
inline constexpr TResStringRec NotAPlainFile{1425, "it is not a plain file"};
// The second value sits between "damaged" and "not loaded", so it names the damaged lines.
inline constexpr TResStringRec ListLinesNotLoaded{1426, "- File <%s> : damaged %s not loaded"};
inline constexpr TResStringRec ListNameRunOn{
    1431, "- File <%s> : line 1 runs its #NAME line into a #SERVICE line : read as the two lines"};
// The limits in this text and the next (eight hex digits; 8, 4 and 4 for namespace, TSID and ONID)
// are written into the text, not passed as values.
inline constexpr TResStringRec BadServiceIds{
    1432, "- Channels in %s not loaded (service id negative or longer than eight hex digits) : %s"};
inline constexpr TResStringRec LongTransponderKeys{
    1433, "- Transponders in %s not loaded (namespace, TSID or ONID negative or longer than 8, 4 and 4 hex digits) : %s"};
// Ids 1598 and 1599 belong to the load report although they sit in the 15xx range. This text takes
// three values: the bouquet file, then the two files that could have named it.
inline constexpr TResStringRec UnlistedBouquetFile{
    1598, "- Bouquet file <%s> is named by neither %s nor %s : not loaded, left in the folder as it stands"};
// Here the transponders are kept as read, unlike the two loading texts above, where they were not
// loaded.
inline constexpr TResStringRec WideTransponderFields{
    1434, "- Transponders in %s kept as read (polarisation or inversion of more than one digit) : %s"};
// After a save, what it did not write of the set.
inline constexpr TResStringRec UnreadNotSaved{
    1460, "These files could not be read when %s was loaded : what they hold is not in %s : %s"};
// Takes two values: what was loaded, then the list of files left as they stand.
inline constexpr TResStringRec UnreadLeftAsTheyStand{
    1461, "These files could not be read when %s was loaded and were left as they stand, without the changes made "
          "to them here : %s"};
// Takes two values: the target that holds files of the same names, then those files.
inline constexpr TResStringRec NamesHeldInTarget{
    1462, "These files of the set were not saved : %s holds files of those names that are not the set's, left as "
          "they stand : %s"};

// The receiver link: its error boxes and the lines of its log.
inline constexpr TResStringRec ConnectFailed{
    1501, "Could not connect to receiver. Check IP Address,network settings and status of receiver"};
inline constexpr TResStringRec LoginFailed{1502, "Could not login to receiver. Check username and password"};
inline constexpr TResStringRec RetrySending{1503, "Please retry sending settings to your receiver"};
inline constexpr TResStringRec ReloadFailed{1504, "Some errors occours sending reload command : reboot the receiver"};
// NothingSent and PartlySent start with "\n" and say which set the receiver now holds.
inline constexpr TResStringRec NothingSent{1505, "\nYour receiver still holds its previous settings."};
inline constexpr TResStringRec PartlySent{
    1506, "\nYour receiver may hold only part of the new settings: send them again before restarting it."};
inline constexpr TResStringRec ReceiverFull{1507, "\nThe receiver has no room left for the new files: %s"};
inline constexpr TResStringRec BouquetsNotRemoved{1508, "These unused bouquet files could not be removed from your receiver:%s"};
inline constexpr TResStringRec ReloadingFromMemory{1509, "Reloading settings/UserBouquet from memory"};
inline constexpr TResStringRec ReceiverResponse{1510, "Receiver response: %s"};
// Many log lines from here on begin with the file they concern, followed by "->" and what happened
// to it.
inline constexpr TResStringRec FileNameRefused{1511, "%s -> file name refused"};
inline constexpr TResStringRec UnusedBouquetRemoved{1512, "%s -> Unused bouquet removed"};
inline constexpr TResStringRec UnusedBouquetNotRemoved{1513, "%s -> unused bouquet could not be removed: %s"};
inline constexpr TResStringRec LeftoverRemoved{1514, "%s -> left by an interrupted send, removed"};
inline constexpr TResStringRec LeftoverNotRemoved{1515, "%s -> left by an interrupted send, could not be removed: %s"};
inline constexpr TResStringRec SendingFile{1516, "%s -> sending file to your receiver"};
inline constexpr TResStringRec SendingFailed{1517, "%s -> errore sending file to your receiver"};
// Ids 1539 and 1540 sit with the upload lines although they are numbered after 1538.
inline constexpr TResStringRec UploadUnchecked{
    1539, "%s -> its length on your receiver could not be learnt: the upload's own reply is trusted"};
inline constexpr TResStringRec RenameDoneDespiteReply{1540, "%s -> renamed, though the receiver answered: %s"};
// Takes three values: bytes held, total bytes and file name. For example, 4096, 10240 and lamedb
// give "The receiver holds 4096 of the 10240 bytes of lamedb".
inline constexpr TResStringRec ReceiverHoldsPart{1519, "The receiver holds %s of the %s bytes of %s"};
inline constexpr TResStringRec UnfinishedUnreachable{
    1520, "The receiver cannot be reached to remove the unfinished files %s; the next send removes them"};
inline constexpr TResStringRec UnfinishedNotRemoved{1521, "%s -> could not be removed from your receiver: %s"};
// The value is the receiver's reason for not renaming.
inline constexpr TResStringRec NoRenameOnReceiver{
    1522, "The receiver does not rename files (%s): each file is sent over its old one instead"};
// Texts 1523 to 1527 take no value; this one keeps a trailing blank.
inline constexpr TResStringRec SendingUserName{1523, "Sending username "};
inline constexpr TResStringRec SendingPassword{1524, "Sending password"};
inline constexpr TResStringRec SendingReloadCommand{1525, "Sending reload command"};
inline constexpr TResStringRec ReloadCommandSent{1526, "Reload command sent"};
inline constexpr TResStringRec TelnetCommandFailed{1527, "Error sending telnet command"};
// Among the Telnet texts, this is the only one with a value: the status text.
inline constexpr TResStringRec TelnetStatus{1528, "Telnet : %s"};
inline constexpr TResStringRec TelnetConnectFailed{1529, "Connect error in telnet session "};
inline constexpr TResStringRec GettingNewChannels{
    1530, "Trying to get new channels from receiver memory, please wait for a while ..."};
inline constexpr TResStringRec ReloadingSettings{1531, "Reloading settings, please wait for a while ..."};
inline constexpr TResStringRec SettingsNotSavedInto{1532, "The settings could not be saved into %s"};
// Takes two values: where the transfer folder was to be made, then the reason. The second line
// states that nothing was exchanged with the receiver.
inline constexpr TResStringRec TransferFolderNotMade{
    1533, "No transfer folder can be made in %s : %s\nNothing was read from or sent to your receiver."};
inline constexpr TResStringRec DownloadRefused{1534, "%s -> could not be read from your receiver: %s"};
inline constexpr TResStringRec ReadNotWhole{1535, "These files did not arrive whole:%s"};
inline constexpr TResStringRec OldFilePutBack{1536, "%s -> previous file put back"};
inline constexpr TResStringRec OldFileNotPutBack{1537, "%s -> previous file could not be put back: %s"};
// Starts with "\n" and puts its value straight after the colon, so the kept names follow directly.
inline constexpr TResStringRec OldFilesKept{
    1538, "\nYour receiver holds neither set whole. Its previous files that could not be put back are kept on it "
          "as:%s"};

// A read that fails says why in plain words; the causes go in its middle.
inline constexpr TResStringRec ReadFailed{
    1560, "The settings could not be read from your receiver.%s\nThe settings in the editor are unchanged."};
// Each read cause takes the folder or file first and, where it has a second value, the receiver's
// reason.
inline constexpr TResStringRec ReadListingRefused{1561, "The receiver would not list its folder %s: %s"};
inline constexpr TResStringRec ReadConnectionLost{1562, "The connection to the receiver was lost while %s was read: %s"};
// The second value is a count of seconds: 30 gives "nothing came for 30 seconds".
inline constexpr TResStringRec ReadTimedOut{
    1563, "The receiver stopped answering while %s was read: nothing came for %s seconds."};
// Takes two values: what is missing, then where it was looked for.
inline constexpr TResStringRec ReadNoSettings{1564, "The receiver holds no %s in %s: there is no set to load."};
inline constexpr TResStringRec ReadNotStored{1565, "%s could not be stored on this computer: %s"};
// Texts 1566 to 1568 are lower-case reason fragments. 1567 takes bytes arrived, then the total:
// 512 and 2048 give "cut short: 512 of its 2048 bytes arrived".
inline constexpr TResStringRec FileRefusedReason{1566, "refused by the receiver (%s)"};
inline constexpr TResStringRec FileCutShort{1567, "cut short: %s of its %s bytes arrived"};
inline constexpr TResStringRec FileNameNotUsable{1568, "its name is no plain file name"};
// Takes two values: the file, then the file that names it.
inline constexpr TResStringRec NamedButAbsent{1569, "%s -> named in %s, but not on your receiver"};
inline constexpr TResStringRec LengthUnchecked{
    1572, "%s -> its length could not be learnt from your receiver: taken as it came"};
inline constexpr TResStringRec FileEndsEarly{1573, "cut short: it ends before its closing lines"};
inline constexpr TResStringRec NotLearnt{1574, "%s -> whether your receiver holds it could not be learnt: %s"};
// The value names the other sender; UnknownHolder is worded to fill it when that program gave no
// name.
inline constexpr TResStringRec ReadWhileSending{
    1575, "Another program is sending settings to your receiver (%s): please retry when it has finished."};
inline constexpr TResStringRec ReadSendUnsettled{
    1576, "A send to your receiver was cut short, and what it left could not be put back in order. Its previous "
          "files are kept on it as:%s"};
inline constexpr TResStringRec TelnetLoginRefused{
    1571, "The receiver refused the Telnet log-in: check username and password"};

// What a failed send names as its cause, after the line that tells which set
// the receiver holds; and the send's lock and question.
inline constexpr TResStringRec CauseRefused{1580, "\nThe receiver refused %s: %s"};
// Cause texts from 1580 on start with "\n" and mostly take the file, then the receiver's reply.
inline constexpr TResStringRec CauseConnectionLost{1581, "\nThe connection to the receiver was lost while sending %s: %s"};
inline constexpr TResStringRec CauseNoAnswer{1582, "\nThe receiver stopped answering while sending %s: %s"};
inline constexpr TResStringRec CauseRenameRefused{1583, "\nThe receiver refused to rename %s: %s"};
inline constexpr TResStringRec CauseNoCopy{
    1584, "\nThe receiver would not give %s, so no copy of it could be kept before it is overwritten: %s"};
inline constexpr TResStringRec CauseNotSaved{1585, "\nThe settings could not be written for sending: %s"};
// Takes no value, unlike the causes around it.
inline constexpr TResStringRec CauseTakenOver{
    1586, "\nAnother program took the receiver over during this send: it settles what this send left."};
inline constexpr TResStringRec CauseLostBeforeSending{
    1587, "\nThe connection to the receiver was lost before anything was sent: %s"};
// ReceiverBusy gives up, while WaitingForOtherSend waits. Both name the other sender in brackets.
inline constexpr TResStringRec ReceiverBusy{
    1588, "Another program is sending settings to your receiver (%s). Nothing was sent: please retry when it has "
          "finished."};
inline constexpr TResStringRec WaitingForOtherSend{
    1589, "Another program is sending settings to your receiver (%s): waiting for it to finish"};
inline constexpr TResStringRec EarlierSendTakenOver{
    1590, "A send of %s to your receiver was cut short and left its lock: what it left is settled now"};
// The value is the receiver's reason for refusing the lock folder.
inline constexpr TResStringRec NoLockOnReceiver{
    1591, "The receiver lets no lock folder be made (%s): no other program may send to it meanwhile"};
inline constexpr TResStringRec LocalCopiesKept{
    1592, "\nYour receiver holds neither set whole. Copies of its previous files are kept on this computer in %s"};
// Its value sits between the colon and "\n". LoadGapMissing and LoadGapUnreadable each start with
// "\n", so a run of them lists one file per line.
inline constexpr TResStringRec LoadGapsQuestion{
    1593, "These files were missing or could not be read when the settings were loaded:%s\nWhat they hold is not "
          "in the settings you are sending, which replace those of your receiver. Send anyway ?"};
inline constexpr TResStringRec LoadGapMissing{1594, "\n%s (missing)"};
inline constexpr TResStringRec LoadGapUnreadable{1595, "\n%s (could not be read)"};
inline constexpr TResStringRec UnknownHolder{1596, "a program that did not say who it is"};
// Takes two values: the file, then the reason.
inline constexpr TResStringRec CauseNoLocalCopy{
    1597, "\nNo copy of %s could be kept on this computer, so nothing was written over it: %s"};

// Every record, for the uniqueness check and for module builders.
inline constexpr std::array All{
    UnsavedChanges, HaltQuestion, RefreshAfterTp, ExportedTo, DamagedProfiles,
    NotInServiceListFilter, NotInServiceList, DeleteServices, DeleteSatellite, FindChannelCaption, FindChannelPrompt,
    SameServiceRefused, PackageTextRefused,
    DeleteLists, RemoveEmptyLists, RemoveEntries, InsertBouquetCaption, InsertNamePrompt, RenameBouquetCaption,
    InsertNewNamePrompt, InsertMarkerCaption, RenameDescriptionCaption, RenameServiceCaption, RenameServicePrompt,
    UnknownServiceEntry,
    DefaultProfileNotDeleted, PortNotNumber, SaveProfileCaption, SaveOptionsCaption,
    FilesNotFound, SaveFormatQuestion, CannotSaveIntoFolder, CannotSaveIntoFolderPlain, FolderLeftAsItWas,
    CannotSaveFile, FolderNotFullyRestored, FileNotRestored, SaveNotRecorded, SaveFolderMissing, SaveFolderUnusable,
    SaveFolderNotWritable, NewFilesNotListed, SaveFolderNotReadable, SaveNotSettled, SaveCompleted, SaveUndone,
    SaveFolderBusy, SaveUndoneFolderChanged, SaveLeftEntries,
    FolderLookedAt, FilesMissing, ServicesInLamedb5, FileUnreadable, FileNotLoaded, ServicesFileEndsEarly, ReportNotAllLoaded, IsAFolder,
    NotAPlainFile, ListLinesNotLoaded, CompareFolderLookedAt, FormatLossHeading, DvbS2Lost, FecLost,
    WhiteListLost, PilotLost, ScanFlagsLost, FurtherFieldsLost, StreamsLost,
    ListNameRunOn, BadServiceIds, LongTransponderKeys, WideTransponderFields, UnlistedBouquetFile, UnreadNotSaved,
    UnreadLeftAsTheyStand, NamesHeldInTarget,
    ConnectFailed, LoginFailed, RetrySending, ReloadFailed, NothingSent, PartlySent, ReceiverFull, BouquetsNotRemoved,
    ReloadingFromMemory, ReceiverResponse, FileNameRefused, UnusedBouquetRemoved, UnusedBouquetNotRemoved,
    LeftoverRemoved, LeftoverNotRemoved, SendingFile, SendingFailed, UploadUnchecked, RenameDoneDespiteReply,
    ReceiverHoldsPart,
    UnfinishedUnreachable, UnfinishedNotRemoved, NoRenameOnReceiver, SendingUserName, SendingPassword,
    SendingReloadCommand, ReloadCommandSent, TelnetCommandFailed, TelnetStatus, TelnetConnectFailed,
    GettingNewChannels, ReloadingSettings, SettingsNotSavedInto,
    TransferFolderNotMade, DownloadRefused, ReadNotWhole, OldFilePutBack, OldFileNotPutBack, OldFilesKept,
    ReadFailed, ReadListingRefused, ReadConnectionLost, ReadTimedOut, ReadNoSettings, ReadNotStored,
    FileRefusedReason, FileCutShort, FileNameNotUsable, NamedButAbsent, LengthUnchecked, FileEndsEarly, NotLearnt,
    ReadWhileSending, ReadSendUnsettled, TelnetLoginRefused,
    CauseRefused, CauseConnectionLost, CauseNoAnswer, CauseRenameRefused, CauseNoCopy, CauseNotSaved,
    CauseTakenOver, CauseLostBeforeSending, ReceiverBusy, WaitingForOtherSend, EarlierSendTakenOver,
    NoLockOnReceiver, LocalCopiesKept, LoadGapsQuestion, LoadGapMissing, LoadGapUnreadable, UnknownHolder,
    CauseNoLocalCopy,
};

} // namespace rs

// Shorthand for fetching a text through the active language.
inline std::string LoadRs(const cf::TResStringRec& rec)
{
    // Returns a new std::string on each call, so the caller may keep or change it.
    return cf::LoadResString(rec);
}

// The same for a text with placeholders, filled with `args` in order.
inline std::string LoadRsFmt(const cf::TResStringRec& rec, std::initializer_list<std::string_view> args)
{
    // The arguments are string_views, so numbers must be turned into text first, for example with
    // std::to_string(count). Such temporaries live until the end of the full expression, which
    // covers the call.
    return cf::FormatResString(rec, args);
}
