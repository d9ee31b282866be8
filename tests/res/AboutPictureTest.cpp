// The About box's picture: a JPEG of the picture panel's largest size (2:3) that decodes from memory.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

TEST(AboutPicture, IsAJpegOfTheLargestPanelSize)
{
    QFile file(QStringLiteral(":/about/TovAbout.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(320, 480));
}
