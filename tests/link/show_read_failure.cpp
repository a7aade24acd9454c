// show_read_failure <ftp-port> <transfer-space>: the network window over an
// FTP server on 127.0.0.1 that the Read button is pressed against, as a user
// would, so the message a failed read ends in can be looked at (the screenshot
// script read_failure_shots.sh starts the server). Runs until killed.

#include "controls/MessDlgs.h"
#include "link/FolderNetworkHost.h"
#include "link/Unit_Network.h"
#include "controls/CfButton.h"
#include "settings/Unit_lib.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    cf::UseDialogMessages();
    TY_PROFILES p;
    p.Name = "Living room";
    p.Type = 3;
    p.Address = "127.0.0.1";
    p.FtpPort = std::atoi(argv[1]);
    p.User = "root";
    p.Password = "secret";
    p.Passive = true;
    p.PRO_Sdir = "/etc/enigma2";
    p.PRO_Xdir = "/etc/tuxbox";
    Session.Profiles = {p};
    Session.SelectedProfile = 0;
    TFolderNetworkHost host;
    TForm_Network form(host);
    form.Link().TransferSpace = argv[2];
    QTimer::singleShot(800, [&] { form.BitBtn_FTP_Read->OnClick(form.BitBtn_FTP_Read); });
    form.ShowModal();
    return 0;
}
